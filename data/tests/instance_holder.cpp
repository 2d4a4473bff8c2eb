// Takes the single-instance lock for the database given as first argument (in the folder
// given as second, or the user's private folder), says so, answers every request to show
// itself with "shown", and runs until it is killed.
#include "data/SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QStringLiteral("KQZ56SYSTEM"), app.arguments().value(1), app.arguments().value(2));
    const bool locked = instance.TryLock() && instance.Listen([] {
        std::puts("shown");
        std::fflush(stdout);
    });
    std::puts(locked ? "locked" : "refused");
    std::fflush(stdout);
    return app.exec();
}
