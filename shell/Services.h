#pragma once
// What a work form needs from the program around it, handed in when it is created.
#include "DConnect.h"
#include "Dialogs.h"
#include "Session.h"
#include "WorkArea.h"

#include <QString>
#include <functional>
#include <map>

class QWidget;

struct Services {
    TDataConnect &data;
    Dialogs &dialogs;
    WorkArea &workArea;
    Session &session;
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

private:
    std::map<QString, Factory> factories_;
};
