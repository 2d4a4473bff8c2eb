#pragma once
// The entry form of each cheque type, as the registry of cheque types names it.
#include "entry/ChequeForm.h"

// A new entry form for type that prints through a pipeline of its own (Services::pipelines),
// which lives as long as the form; nullptr when the type names no entry form of this library.
TChequeForm *CreateEntryForm(const ChequeType &type, Services &services, QWidget *parent);
