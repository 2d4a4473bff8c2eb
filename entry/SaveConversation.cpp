/*
 * Decides whether an entry form's cheque may be stored, then stores it and puts each question to
 * the cashier through Dialogs. Refusal asks nothing and returns at the first check that fails, so
 * only one reason is shown at a time. Store loads the row being edited and sends a change to a
 * printed cheque through reissueChanged. It asks through storeBeside about other cheques with the
 * same number. It then loops on the store's EditOutcome until a row is written, the cashier says
 * No, or a DatabaseError ends it.
 */
#include "entry/SaveConversation.h"

#include "data/ChequeBooks.h"
#include "data/ChequeLog.h"
#include "data/ChequePolicy.h"
#include "data/DataConnect.h"
#include "entry/AmountText.h"
#include "kit/Dialogs.h"

std::optional<SaveRefusal> SaveConversation::Refusal(const ChequeRecord &cheque, bool amountRequired)
{
    const QString askForAmount = QStringLiteral("提示：请输入金额！");
    if (cheque.id > 0) {
        if (const QString refusal = ChequePolicy::EditRefusal(ChequeLog(data_).State(cheque.id)); !refusal.isEmpty())
            return SaveRefusal{QString(), refusal};
        // A cheque stored with an amount is never stored again without one.
        if (!HasAmount(cheque.amount)) {
            // The row is read again instead of being taken from the form, so an amount written
            // since loading counts; a row that is gone raises no refusal here.
            const std::optional<ChequeRecord> stored = ChequeStore(data_).Load(cheque.id);
            if (stored && HasAmount(stored->amount))
                return SaveRefusal{QStringLiteral("JE"), askForAmount};
        }
    }
    if (const std::optional<ChequeTextRefusal> refusal = RefusedChequeText(cheque))
        return SaveRefusal{refusal->column, refusal->message};
    // A cheque to be kept, one with an amount, takes its place among the type's numbers.
    if (amountRequired || HasAmount(cheque.amount)) {
        // If reading the type's numbering throws, numbered stays false and NumberRefusal is judged
        // with that.
        bool numbered = false;
        try {
            numbered = ChequeStore(data_).Numbered(cheque.type);
        } catch (const DatabaseError &) {
            // Left to the store that follows, which fails and says why.
        }
        if (const QString refusal = ChequePolicy::NumberRefusal(cheque.number, numbered); !refusal.isEmpty())
            return SaveRefusal{QStringLiteral("ZPHM"), refusal};
    }
    // This runs after the number check, so a cheque that has neither a number nor an amount is
    // first told about its number.
    if (amountRequired && !HasAmount(cheque.amount))
        return SaveRefusal{QStringLiteral("JE"), askForAmount};
    return std::nullopt;
}

bool SaveConversation::storeBeside(const ChequeRecord &cheque, const QList<ChequeNamesake> &namesakes)
{
    QString question = u"提示：支票号码" + cheque.number + u"已经用过：";
    for (const ChequeNamesake &namesake : namesakes)
        question += u'\n' + namesake.date.toString(QStringLiteral("yyyy年MM月dd日")) + u"，收款人：" + namesake.payee;
    return dialogs_.Question(owner_, question + u"\n是否仍然保存？", QStringLiteral("提示"));
}

// An empty refusal from ChangeRefusal means the change may be written over the stored row as it
// is, so nothing is asked.
SaveConversation::Step SaveConversation::reissueChanged(ChequeRecord &cheque, const ChequeRecord &stored)
{
    const QStringList changes = ChangedFields(stored, cheque);
    const ChequeState state = ChequeLog(data_).State(cheque.id);
    const QString refusal = ChequePolicy::ChangeRefusal(state, changes);
    if (refusal.isEmpty())
        return Step::Proceed;
    if (state.isVoid) { // voided since it was read
        dialogs_.Notice(refusal);
        return Step::Declined;
    }
    if (!dialogs_.Question(owner_, ChequePolicy::ReissueQuestion(stored.number, changes), QStringLiteral("作废并重开")))
        return Step::Declined;
    const std::optional<QString> typed =
        dialogs_.AskText(owner_, QStringLiteral("作废原因："), QStringLiteral("作废支票") + stored.number);
    if (!typed)
        return Step::Declined;
    const QString reason = typed->trimmed();
    if (reason.isEmpty()) {
        dialogs_.Notice(QStringLiteral("提示：请输入作废原因！"));
        return Step::Declined;
    }
    // A failed void returns before the cheque is touched, so its id and number stay as they were.
    if (!ChequeStore(data_).Void(cheque.id, reason, cheque.drawer))
        return Step::Failed;
    // The paper of the old number is spoiled: the new cheque takes the next leaf, unless
    // the cashier wrote another number.
    if (cheque.number == stored.number)
        cheque.number = ChequeBookStore(data_).NextAfter(cheque).number;
    // With id 0, the store that follows inserts a new row beside the voided one.
    cheque.id = 0;
    return Step::Proceed;
}

SaveConversation::Outcome SaveConversation::Store(ChequeRecord cheque, const std::optional<ChequeRecord> &loaded)
{
    ChequeStore store(data_);
    // asLoaded is used only when loaded describes this very row. Clearing it later makes the next
    // store write without comparing against the row as loaded. That is how a Yes to overwriting or
    // a reissue takes effect.
    const ChequeRecord *asLoaded = cheque.id > 0 && loaded && loaded->id == cheque.id ? &*loaded : nullptr;
    try {
        // Without what it was loaded as, a row that is gone is noticed only here (see
        // ChequeStore::Store for the row of an edit).
        if (cheque.id > 0 && !asLoaded && !store.Exists(cheque.id))
            cheque.id = 0;
        const std::optional<ChequeRecord> stored = cheque.id > 0 ? store.Load(cheque.id) : std::nullopt;
        if (const Step step = stored ? reissueChanged(cheque, *stored) : Step::Proceed; step != Step::Proceed)
            return {0, step == Step::Declined, false, {}};
        QList<ChequeNamesake> namesakes = store.Namesakes(cheque);
        // An edit that keeps its stored number is not asked about namesakes again, because it was
        // asked when it took that number. A new cheque, or one whose number changed, is asked.
        bool ask = !stored || cheque.id == 0 || stored->number != cheque.number;
        for (;;) {
            if (ask && !namesakes.isEmpty() && !storeBeside(cheque, namesakes))
                return {0, true, false, {}};
            // The ids the cashier already agreed to go to the store, which reports in
            // result.namesakes only a namesake that is not among them.
            QList<qint64> accepted;
            for (const ChequeNamesake &namesake : namesakes)
                accepted << namesake.id;
            const StoreResult result = store.Store(cheque, accepted, asLoaded);
            // Written and Refused go on to the namesake check below; each other outcome adjusts
            // cheque or asLoaded and stores again.
            switch (result.edit) {
            case EditOutcome::Written:
            case EditOutcome::Refused:
                break;
            case EditOutcome::DeletedElsewhere:
                cheque.id = 0;
                asLoaded = nullptr;
                continue;
            // The reissue question is put against the row as it is now printed; if there is no row
            // to load, the store is simply retried without asLoaded. Namesakes are read and asked
            // about again, because a reissue may have given the cheque a new number.
            case EditOutcome::Unchangeable: // printed meanwhile
                if (const std::optional<ChequeRecord> printed = store.Load(cheque.id)) {
                    if (const Step step = reissueChanged(cheque, *printed); step != Step::Proceed)
                        return {0, step == Step::Declined, false, {}};
                }
                asLoaded = nullptr;
                namesakes = store.Namesakes(cheque);
                ask = true;
                continue;
            // No returns reread with nothing written, and the form reads the stored cheque in; Yes
            // drops asLoaded so that the next store overwrites.
            case EditOutcome::ChangedElsewhere:
                if (!dialogs_.Question(owner_,
                                       QStringLiteral("这张支票在您读入之后已被他人修改。\n是否用您填写的内容覆盖？"
                                                      "\n选“否”将重新读入已保存的支票。"),
                                       QStringLiteral("提示")))
                    return {0, true, true, {}};
                asLoaded = nullptr;
                continue;
            }
            if (result.namesakes.isEmpty())
                return {result.id, false, false, cheque.number};
            namesakes = result.namesakes; // one was stored meanwhile
            ask = true;
        }
    } catch (const DatabaseError &) {
        // Any DatabaseError inside the loop ends with a default Outcome: id 0, declined false.
        return {}; // the data module's LastError says why
    }
}
