#pragma once
// Who is logged in. The start-up owns the one session of the program; the login fills it,
// and it is handed through the services to every form that records or shows the operator.
#include <QString>

struct Session {
    // The key of the QNUser row as decimal text; empty until a login succeeds.
    QString CurrentUserID;
    // The name as typed at the login, trimmed.
    QString CurrentUserName;

    bool LoggedIn() const { return !CurrentUserID.isEmpty(); }
};
