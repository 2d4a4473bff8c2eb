#pragma once
// What the entry form asks and is told while it stores a cheque: why a cheque is not
// stored as it stands, whether to go on beside cheques with its number, and what to do
// about a row someone else changed or deleted since it was read. No widgets: it talks
// through Dialogs and writes through the cheque store.
#include "data/ChequeStore.h"

#include <optional>

class Dialogs;
class QWidget;

// Why a cheque is not stored, and the column of the field to correct: one of
// RefusedChequeText's, JE for the amount, or empty for none.
struct SaveRefusal {
    QString column;
    QString message;
};

class SaveConversation {
public:
    // owner: the window the questions belong to (may be null).
    SaveConversation(TDataConnect &data, Dialogs &dialogs, QWidget *owner)
        : data_(data)
        , dialogs_(dialogs)
        , owner_(owner)
    {
    }

    // Why the cheque (cheque.id its row, 0 for a new one) is not stored as it stands: its row may
    // not be changed (ChequePolicy::EditRefusal), storing would take away the amount of a
    // row stored with one, a text is refused (RefusedChequeText), a cheque with an amount
    // or to be saved has no number (ChequePolicy::NumberRefusal), or it has no amount where
    // one is required (only printing stores a cheque without, as a row that closing the
    // form removes). Nothing when it can be stored. Throws DatabaseError.
    std::optional<SaveRefusal> Refusal(const ChequeRecord &cheque, bool amountRequired);

    struct Outcome {
        qint64 id = 0;         // the row stored; 0 when nothing was
        bool declined = false; // No to a question (else, with no row, the data module's LastError says why)
        bool reread = false;   // No to overwriting another's change: the form reads the stored cheque in again
        QString number;        // the number stored: a reissued cheque's is the next leaf's
    };
    // Stores the cheque, asking first whether to go on when cheques with its number are
    // stored, and again when one appeared meanwhile; a stored cheque that keeps its number
    // was asked about when it took it. An edit of the cheque as `loaded` (read in, or last
    // written) is written only over the row as it was then: should someone else have
    // changed it, this asks whether to overwrite it or read it in; should the row be gone
    // (someone deleted it, or closing removed it for want of an amount), the cheque is
    // stored anew rather than reported as saved while nothing was written. A printed cheque
    // is never changed: asked first (ChequePolicy::ReissueQuestion), it is voided with the
    // reason given and the changed cheque stored as a new one, under the next number
    // unless another was written.
    Outcome Store(ChequeRecord cheque, const std::optional<ChequeRecord> &loaded);

private:
    enum class Step { Proceed, Declined, Failed };
    // When the cheque would change the printed `stored`: asks to void and reissue, and if
    // so voids it and makes the cheque a new one. Proceed when it may be stored.
    Step reissueChanged(ChequeRecord &cheque, const ChequeRecord &stored);
    // "支票号码…已经用过", the namesakes listed, "是否仍然保存？": true for Yes.
    bool storeBeside(const ChequeRecord &cheque, const QList<ChequeNamesake> &namesakes);

    TDataConnect &data_;
    Dialogs &dialogs_;
    QWidget *owner_;
};
