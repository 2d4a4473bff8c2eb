#pragma once
// What a work form needs from the program around it, handed in when it is created.
#include "data/DataConnect.h"
#include "data/Session.h"
#include "kit/Dialogs.h"
#include "kit/WorkArea.h"

#include <QString>
#include <functional>
#include <map>

class ChequePrinting;
class ListPrinting;
class QObject;
class QWidget;
struct Services;

// How the printing forms make their print pipelines, each living as long as its owner (the
// form). The program wires the real ones in main(); left empty, a form prints nothing
// unless it is handed a pipeline (tests hand in doubles).
struct PrintPipelines {
    std::function<ChequePrinting *(Services &, QObject *owner)> cheque;
    std::function<ListPrinting *(Services &, QObject *owner)> list;
};

struct Services {
    TDataConnect &data;
    Dialogs &dialogs;
    WorkArea &workArea;
    Session &session;
    PrintPipelines pipelines = {};
};

// The work forms that the navigation bar opens, by caption. The ZAVuve executable
// fills it; the main window creates a form from it when its item is clicked.
class FormRegistry {
public:
    using Factory = std::function<QWidget *(Services &, QWidget *parent)>;

    void Register(const QString &caption, Factory factory) { factories_[caption] = std::move(factory); }
    bool Contains(const QString &caption) const { return factories_.count(caption) > 0; }
    QWidget *Create(const QString &caption, Services &services, QWidget *parent) const
    {
        const auto found = factories_.find(caption);
        return found == factories_.end() ? nullptr : found->second(services, parent);
    }

    // The print pipelines of the forms it creates.
    PrintPipelines pipelines;

private:
    std::map<QString, Factory> factories_;
};
