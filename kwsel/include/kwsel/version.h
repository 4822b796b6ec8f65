// The facility's version. CMake reads it from here for the project, its package files and
// kwsel.pc, so the three cannot differ. The major number changes when an answer or a signature
// does; find_package(kwsel 1.x) takes any release of the same major number.
#pragma once

#define KWSEL_VERSION_MAJOR 1
#define KWSEL_VERSION_MINOR 1
#define KWSEL_VERSION_PATCH 0
