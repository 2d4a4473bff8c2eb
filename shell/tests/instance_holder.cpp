// Takes the single-instance lock for the database given as first argument (in the folder
// given as second, or the user's private folder), says so, and waits until it is killed.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QStringLiteral("KQZ56SYSTEM"), app.arguments().value(1), app.arguments().value(2));
    std::puts(instance.TryLock() ? "locked" : "refused");
    std::fflush(stdout);
    for (;;)
        pause();
}
