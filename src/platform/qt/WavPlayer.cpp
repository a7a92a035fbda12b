#include "platform/qt/WavPlayer.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::qt {

namespace {

std::uint32_t Le32(const char* p) {
    auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

} // namespace

std::optional<std::chrono::milliseconds> WaveDuration(const QString& path) {
    // Opened without waiting, and only a plain file: a pipe or a device named as the sound
    // (QFile would wait for a writer) must not hold Keyvane.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::uint32_t byteRate = 0;
    while (true) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const std::uint32_t size = Le32(chunk.constData() + 4);
        const qint64 body = file.pos();
        if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return std::nullopt;
            // A header written before the length was known claims more than the file has.
            const auto available =
                static_cast<std::uint64_t>(std::max<qint64>(0, file.size() - body));
            const std::uint64_t bytes = std::min<std::uint64_t>(size, available);
            return std::chrono::milliseconds(bytes * 1000 / byteRate);
        }
        if (chunk.startsWith("fmt ")) {
            // The byte rate is all that is needed, whatever size the chunk claims.
            const QByteArray fmt = file.read(16);
            if (size < 16 || fmt.size() < 16)
                return std::nullopt;
            byteRate = Le32(fmt.constData() + 8);
        }
        // Chunks are padded to an even size.
        if (!file.seek(body + static_cast<qint64>(size) + (size % 2)))
            return std::nullopt;
    }
}

WavPlayer::WavPlayer() = default;
WavPlayer::~WavPlayer() = default;

bool WavPlayer::Play(const QString& path, bool wait) {
    if (current_) {
        current_->stop();
        current_.reset();
    }
    std::optional<std::chrono::milliseconds> duration = WaveDuration(path);
    if (!duration)
        return false;
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    current_ = std::make_unique<QSoundEffect>(device);
    QSoundEffect* effect = current_.get();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play(); // starts once loaded
    if (!wait)
        return true;

    QEventLoop loop;
    bool started = false;
    QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (effect->isPlaying())
            started = true;
        else if (started)
            loop.quit();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect->status() == QSoundEffect::Error)
            loop.quit();
    });
    // Whatever the audio system does, the wait ends: the sound's length and some slack.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(*duration + std::chrono::seconds(3));
    if (effect->status() != QSoundEffect::Error && !(started && !effect->isPlaying()))
        loop.exec();
    bool played = started;
    current_.reset();
    return played;
}

} // namespace kv::qt
