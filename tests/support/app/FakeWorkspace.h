#pragma once

#include <QStringList>

#include "Dormiscope/platform/Workspace.h"

namespace DormiscopeTest {

/// Records every link it is asked to open and refuses those listed in `refused`.
class FakeWorkspace : public Dormiscope::Workspace {
public:
    bool open(const QString& url) override {
        opened.append(url);
        return !refused.contains(url);
    }

    QStringList refused;
    QStringList opened;
};

}  // namespace DormiscopeTest
