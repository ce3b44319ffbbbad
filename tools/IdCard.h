#pragma once

// Identity numbers are read below the windows (the staff-list import checks them too).
#include "storage/IdCard.h"
