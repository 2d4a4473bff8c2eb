// The key filter of the amount boxes: digits, one decimal point and the editing keys.
#include "wording/Wording.h"

MoneyKeyResult FilterMoneyKey(const QString &text, QChar key)
{
    // Trim blanks and control characters at both ends; the test for an existing point
    // looks at the whole text, also where a selection the key would replace holds it.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    const QStringView trimmed = QStringView(text).mid(first, last - first);

    if (key == u'.' && !trimmed.isEmpty() && trimmed.contains(u'.'))
        return {QChar(), false}; // a second decimal point, refused quietly
    if (key == QChar(8) || key == QChar(9) || key == QChar(13) || key == u'.' || (key >= u'0' && key <= u'9'))
        return {key, false};
    return {QChar(), true};
}
