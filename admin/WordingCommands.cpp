// Subcommands that write amounts and dates the way the cheque does.
#include "Commands.h"

#include "UFun.h"

#include <QRegularExpression>

namespace {
// "--" may stand before the arguments, so that an amount such as -5 is never taken for an option.
QStringList operands(const QStringList &args)
{
    return !args.isEmpty() && args.first() == u"--" ? args.mid(1) : args;
}

int badArguments(CommandIo &io, const QString &message)
{
    io.err << message << "\n";
    return 2;
}
}

int WordsCommand(const QStringList &arguments, CommandIo &io)
{
    const QStringList args = operands(arguments);
    if (args.size() != 1)
        return badArguments(io, QStringLiteral("usage: zavuve-admin words AMOUNT"));
    double amount = 0;
    try {
        amount = VariantToDouble(args.first()); // the amount as the report functions read it
    } catch (const VariantConversionError &error) {
        return badArguments(io, QStringLiteral("words: ") + QString::fromUtf8(error.what()));
    }
    io.out << MoneyConvert(amount) << "\n";
    return 0;
}

int DateWordsCommand(const QStringList &arguments, CommandIo &io)
{
    const QStringList args = operands(arguments);
    if (args.size() != 2)
        return badArguments(io, QStringLiteral("usage: zavuve-admin date-words NUMBER TYPE"));
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (!number.match(args.at(0)).hasMatch())
        return badArguments(io, QStringLiteral("date-words: “%1”不是年、月或日的数字").arg(args.at(0)));
    io.out << NumToChines(args.at(0), args.at(1)) << "\n";
    return 0;
}

int DigitsCommand(const QStringList &arguments, CommandIo &io)
{
    const QStringList args = operands(arguments);
    if (args.size() != 1)
        return badArguments(io, QStringLiteral("usage: zavuve-admin digits AMOUNTTEXT"));
    const QString amount = args.first();
    static const QRegularExpression amountText(QStringLiteral("^(?=.*[0-9])[0-9]*(\\.[0-9]*)?$"));
    if (!amountText.match(amount).hasMatch())
        return badArguments(io, QStringLiteral("digits: “%1”不是金额（数字，至多一个“.”）").arg(amount));

    // The places of the cheque's digit grid: 亿 down to 元, then 角 and 分.
    static const int places[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, -2, -1};
    QStringList figures, capitals;
    for (int place : places) {
        const QString figure = getNumStr(amount, place);
        const QString capital = getNumToCHS(amount, place); // digits only: cannot fail here
        figures << (figure.isEmpty() ? QStringLiteral("·") : figure);
        capitals << (capital.isEmpty() ? QStringLiteral("·") : capital);
    }
    io.out << figures.join(u' ') << "\n" << capitals.join(u' ') << "\n";
    return 0;
}
