// The consumer's checks, one function per group of forms; each returns how many answers were
// wrong, and check_answer counts and reports every answer.
#pragma once

int check_answer(const char* what, int got, int want);
int check_forms();     // kwsel, kwsel_fn, kwsel_n_fn, kwsel_a_fn, compiled as C++11
int check_compiled();  // kwsel_ct over a char and a wchar_t list
