#include "app/app_version.h"
