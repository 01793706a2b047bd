#pragma once

#include <QString>
#include <QStringList>

#include "Dormiscope/platform/Workspace.h"

/// A workspace that records the links it is asked to open and answers as told.
class FakeWorkspace : public Dormiscope::Workspace {
public:
    bool open(const QString& url) override {
        opened << url;
        return answer;
    }

    QStringList opened;
    bool answer = true;
};
