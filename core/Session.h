#pragma once
// The session: who is logged in.
#include <QString>

// The logged-in operator: the key of the QNUser row as decimal text and the name as
// typed, trimmed. Both empty until a login succeeds.
extern QString CurrentUserID;
extern QString CurrentUserName;
