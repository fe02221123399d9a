#pragma once

// A sound backend that plays nothing and records what was played, for counting table sounds.

#include "sound/Sound.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace soundfixture {

// Every sound played, by file name ("hover", "wind-assignment loop" for a looping one).
class RecordingSound final : public Sound {
public:
    RecordingSound(QString name, std::shared_ptr<QStringList> played)
        : m_name(std::move(name))
        , m_played(std::move(played))
    {
    }
    void play(bool loop) override { m_played->append(m_name + (loop ? " loop" : "")); }
    void stop() override { }

private:
    QString m_name;
    std::shared_ptr<QStringList> m_played;
};

class RecordingBackend final : public SoundBackend {
public:
    explicit RecordingBackend(std::shared_ptr<QStringList> played)
        : m_played(std::move(played))
    {
    }
    bool initialize(QWidget*) override { return true; }
    std::unique_ptr<Sound> createSound(const QString& filePath) override
    {
        return std::make_unique<RecordingSound>(QFileInfo(filePath).completeBaseName(), m_played);
    }

private:
    std::shared_ptr<QStringList> m_played;
};

}
