#pragma once

// The numbers of the program's resources, shared by the resource script and the code.

#define VANTREL_IDI_PROGRAM 1
#define VANTREL_IDB_WHITE_BAR 101
#define VANTREL_IDB_BLUE_BAR 102
#define VANTREL_IDB_LOGO 103
#define VANTREL_IDB_PHOTO 104
