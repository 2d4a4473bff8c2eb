/*
 * Defines the two session globals, empty until a login sets them.
 */
#include "core/Session.h"

QString CurrentUserID;
QString CurrentUserName;
