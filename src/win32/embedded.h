// The pictures compiled into tessellux.exe: the tables of app/pictures.h, read from the
// executable's resources.
#pragma once

#include "app/pictures.h"
