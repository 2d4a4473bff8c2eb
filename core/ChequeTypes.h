#pragma once
// The cheque types the program writes, in one place: the text stored with each cheque,
// the entry form that writes it, its navigation item and its print layout. The forms,
// the main window's navigation, printing and the query all read them from here, so a
// new type is one entry in ChequeTypes.cpp plus its layout file.
#include <QList>
#include <QString>

struct ChequeType {
    QString type;       // stored in ZPLX, e.g. "建行转账支票"
    QString caption;    // the entry form's caption, its tab and its navigation item
    QString form;       // object name of the entry form that writes it ("Form2", "frmJSPrice")
    QString navItem;    // object name of its navigation item
    QString icon;       // name of its navigation picture
    QString layoutFile; // its print template, relative to the program folder: "print/<type>.fr3"
    bool hasLineCode;   // the bank line code 行号 (HH) is written on the form and printed
};

namespace ChequeTypes {

// Every type, in the order of the navigation bar.
const QList<ChequeType> &All();
// The type of a stored type text, or nullptr when no type has that text.
const ChequeType *Find(const QString &type);
// The type whose layout prints a cheque stored with the type text: its own, or the
// transfer cheque's for a text that no type has.
const ChequeType &PrintedAs(const QString &type);

const ChequeType &Transfer();
const ChequeType &Cash();

}
