#pragma once
// Printing one stored cheque with the layout of its type.
#include <QString>
#include <QtGlobal>

class QWidget;

enum class ChequeAction { Print, Preview, Design };

class ChequePrinting {
public:
    virtual ~ChequePrinting() = default;
    virtual void Run(ChequeAction action, qint64 chequeId, const QString &chequeType, QWidget *owner) = 0;
};
