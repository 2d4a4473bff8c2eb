#pragma once
// What may be done with a stored cheque: changed, voided or deleted. The entry form, the
// query form and the cheque store all ask here, so that a rule changes in one place. Each
// answer is the notice a cashier reads, empty when the action is allowed.
#include "data/ChequeLog.h"

#include <QString>

namespace ChequePolicy {

// Why the cheque may not be changed (reopened in the entry form, or stored over); empty
// when it may. A void cheque is a spoiled form: it stays as it was voided.
QString EditRefusal(const ChequeState &state);

// Whether the register takes a void of the cheque: it is stored and not void already.
// The cheque store keeps to this much.
bool MayBeVoided(const ChequeState &state);
// Why the query form does not void the cheque; empty when it asks for the reason and voids
// it. Beyond what MayBeVoided refuses, a cheque never printed needs no void: it can be
// deleted.
QString VoidRefusal(const ChequeState &state);

// The question asked before the cheque is deleted. A printed cheque that is not void is
// better voided, and the question offers that: Yes voids, No deletes, Cancel does nothing.
// Otherwise it is a Yes/No question, Yes deleting.
struct DeletionQuestion {
    QString text;
    bool offersVoid = false;
};
DeletionQuestion AskBeforeDeletion(const ChequeState &state);

}
