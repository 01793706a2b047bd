#include "Dormiscope/app/DormiscopeApp.h"

#include <QApplication>

namespace Dormiscope {

int runApplication(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dormiscope"));
    return QApplication::exec();
}

}  // namespace Dormiscope
