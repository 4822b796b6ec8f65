// Added by the consumer to the library kwsel taken in from source: compiled with the library's own
// settings, it shows the standard that kwsel.cpp is built at, whatever this project asks for.
static_assert(__cplusplus == 201103L, "kwsel's library is not built as C++11");
