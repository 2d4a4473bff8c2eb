#pragma once
// The small pictures of the navigation items and the window icon, drawn for this
// program as tiny SVG pictures and rendered at the sizes a screen asks for.
#include <QIcon>

namespace NavIcons {
QIcon CashCheque();     // a banknote
QIcon TransferCheque(); // a cheque with an arrow
QIcon ChequeQuery();    // a magnifier over a cheque
QIcon BaseData();       // a small table
QIcon Database();       // a database cylinder
QIcon Exit();           // a door with an arrow leaving it
QIcon Program();        // the window icon: a cheque and a pen
}
