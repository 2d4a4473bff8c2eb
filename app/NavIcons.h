#pragma once
// The small pictures of the navigation items and the window icon, drawn for this
// program as tiny SVG pictures and rendered at the sizes a screen asks for.
#include <QIcon>

namespace NavIcons {
// The picture of a cheque type by its name in the registry of cheque types: "cash-cheque"
// (a banknote) or "transfer-cheque" (a cheque with an arrow); a null icon for another name.
QIcon Cheque(const QString &name);
QIcon ChequeQuery(); // a magnifier over a cheque
QIcon BaseData();    // a small table
QIcon Database();    // a database cylinder
QIcon Calibration(); // a printer with a crosshair on its sheet
QIcon Exit();        // a door with an arrow leaving it
QIcon Program();     // the window icon: a cheque and a pen
}
