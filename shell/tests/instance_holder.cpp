// Takes the single-instance lock in the folder given as argument, says so, and waits
// until it is killed.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QStringLiteral("KQZ56SYSTEM"), app.arguments().value(1));
    std::puts(instance.TryLock() ? "locked" : "refused");
    std::fflush(stdout);
    for (;;)
        pause();
}
