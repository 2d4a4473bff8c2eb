// Subcommands that write amounts and dates the way the cheque does.
#include "admin/Commands.h"

#include "wording/Wording.h"

#include <QRegularExpression>

// Prints the amount in the cheque's wording. Any text that VariantToDouble refuses becomes a usage
// error carrying that conversion's own message, and nothing reaches standard output.
int WordsCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("words"));
    command.parser.addPositionalArgument(QStringLiteral("AMOUNT"), QStringLiteral("金额，可为负数"));
    // Parse returns zero or more when the run ends there, as after --help or a bad option, and a
    // negative value when the command goes on.
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (command.Operands().size() != 1)
        return command.UsageError(QStringLiteral("需要一个金额"), io);
    double amount = 0;
    try {
        amount = VariantToDouble(command.Operands().first()); // the amount as the report functions read it
    } catch (const VariantConversionError &error) {
        return command.UsageError(QString::fromUtf8(error.what()), io);
    }
    io.out << MoneyConvert(amount) << "\n";
    return ExitDone;
}

int DateWordsCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("date-words"));
    command.parser.addPositionalArgument(QStringLiteral("NUMBER"), QStringLiteral("年、月或日的数字"));
    command.parser.addPositionalArgument(QStringLiteral("TYPE"), QStringLiteral("y 年，m 月，d 日"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    const QStringList operands = command.Operands();
    if (operands.size() != 2)
        return command.UsageError(QStringLiteral("需要数字和类型两个参数"), io);
    // Only plain decimal digits pass, so "-1", "1.5" and an empty operand are refused. TYPE goes
    // on to NumToChines unchecked.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    if (!number.match(operands.at(0)).hasMatch())
        return command.UsageError(QStringLiteral("“%1”不是年、月或日的数字").arg(operands.at(0)), io);
    io.out << NumToChines(operands.at(0), operands.at(1)) << "\n";
    return ExitDone;
}

int DigitsCommand(const QStringList &args, CommandIo &io)
{
    Subcommand command(QStringLiteral("digits"));
    command.parser.addPositionalArgument(QStringLiteral("AMOUNTTEXT"), QStringLiteral("金额的数字，至多一个“.”"));
    if (const int status = command.Parse(args, io); status >= 0)
        return status;
    if (command.Operands().size() != 1)
        return command.UsageError(QStringLiteral("需要一个金额"), io);
    const QString amount = command.Operands().first();
    // The lookahead demands at least one digit somewhere: "12.3", "12." and ".5" pass, while ".",
    // "1.2.3" and "-5" are refused.
    static const QRegularExpression amountText(QStringLiteral("^(?=.*[0-9])[0-9]*(\\.[0-9]*)?$"));
    if (!amountText.match(amount).hasMatch())
        return command.UsageError(QStringLiteral("“%1”不是金额（数字，至多一个“.”）").arg(amount), io);

    // The places of the cheque's digit grid: 亿 down to 元, then 角 and 分.
    static const int places[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, -2, -1};
    QStringList figures, capitals;
    // Each place yields one entry in both rows, eleven in all. "·" stands for a place that
    // getNumStr or getNumToCHS leaves empty, so the two rows stay column for column.
    for (int place : places) {
        const QString figure = getNumStr(amount, place);
        const QString capital = getNumToCHS(amount, place); // digits only: cannot fail here
        figures << (figure.isEmpty() ? QStringLiteral("·") : figure);
        capitals << (capital.isEmpty() ? QStringLiteral("·") : capital);
    }
    io.out << figures.join(u' ') << "\n" << capitals.join(u' ') << "\n";
    return ExitDone;
}
