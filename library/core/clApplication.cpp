/*
 * Defines the global application object that other code shares.
 */
#include "library/core/clApplication.h"

clApplication gApplication;
