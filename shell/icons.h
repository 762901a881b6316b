// The program's own pictures, drawn rather than shipped as files: the icon of
// its windows and message boxes, and the suitcase of the report window's
// export command.
#pragma once

#include <QIcon>

namespace nettar {

QIcon programIcon();
QIcon suitcaseIcon();

}  // namespace nettar
