#include "Session.h"

QString CurrentUserID;
QString CurrentUserName;
