#include "main/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/whole_file.h"

namespace plotwise {

std::filesystem::path NativePath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

QString StagingFolderBeside(const QString& path) {
  const QFileInfo info(path);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral("-XXXXXX");
}

QString FileFault(const QString& what, const QString& path, const QString& reason) {
  QString text = what + QStringLiteral(" ") + QDir::toNativeSeparators(path);
  if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
  return text;
}

namespace {

QString FromNativePath(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

// The program's words for what the writer reports: the file it wrote (links followed) as an
// absolute path, its folder where no file could be made in it.
QString Describe(const QString& path, const platform::WholeFileError& failure) {
  using Fault = platform::WholeFileFault;
  const QString target = QFileInfo(FromNativePath(failure.target)).absoluteFilePath();
  const QString reason =
      failure.code != 0 ? QString::fromLocal8Bit(std::strerror(failure.code)) : QString();
  switch (failure.fault) {
    case Fault::kNone:
      return {};
    case Fault::kLinkLoop:
      return FileFault(QStringLiteral("Too many symbolic links on the way to"), path, {});
    case Fault::kNotRegularFile:
      return FileFault(QStringLiteral("Not a file:"), target, {});
    case Fault::kReadOnly:
    case Fault::kNotWritable:
      return FileFault(QStringLiteral("The file is read-only:"), target, {});
    case Fault::kTargetUnreachable:
    case Fault::kCannotCreate:
      return FileFault(QStringLiteral("Cannot create a file in"), QFileInfo(target).absolutePath(),
                       reason);
    case Fault::kWriteFailed:
    case Fault::kCloseFailed:
      return FileFault(QStringLiteral("Cannot write"), target, reason);
    case Fault::kCutShort:
      return FileFault(QStringLiteral("Cannot write"), target,
                       QStringLiteral("the file was cut short"));
    case Fault::kFlushFailed:
      return FileFault(QStringLiteral("Cannot flush"), target, reason);
    case Fault::kCannotReadAttributes:
      return FileFault(QStringLiteral("Cannot read the attributes of"), target, reason);
    case Fault::kCannotReadAccessList:
      return FileFault(QStringLiteral("Cannot read the access list of"), target, reason);
    case Fault::kCannotKeepOwner:
      return FileFault(QStringLiteral("Cannot keep the owner of"), target, reason);
    case Fault::kCannotKeepMode:
      return FileFault(QStringLiteral("Cannot keep the permissions of"), target, reason);
    case Fault::kCannotReplace:
      return FileFault(QStringLiteral("Cannot replace"), target, reason);
    case Fault::kContentNotMade:
      return FileFault(QStringLiteral("Cannot make the content of"), target, reason);
  }
  return FileFault(QStringLiteral("Cannot write"), target, reason);
}

// The message, and where a write in place failed and could not be undone (the file may hold part
// of the new content), where the old content is.
QString DescribeWithKept(const QString& path, const platform::WholeFileError& failure) {
  QString text = Describe(path, failure);
  if (!failure.kept.empty()) {
    text += QStringLiteral(". Its earlier content is kept in ") +
            QDir::toNativeSeparators(QFileInfo(FromNativePath(failure.kept)).absoluteFilePath());
  }
  return text;
}

// A device that passes what is written to it on to the whole-file writer, in pieces of
// kPieceBytes: a writer such as QXmlStreamWriter writes a few bytes at a time.
class PieceDevice : public QIODevice {
 public:
  explicit PieceDevice(const platform::WholeFilePut& put) : put_(put) {
    piece_.reserve(kPieceBytes);
    open(QIODevice::WriteOnly);
  }
  bool isSequential() const override { return true; }
  // Passes on what is left; the error number of the write that failed, or 0.
  int Flush() {
    if (code_ == 0 && !piece_.isEmpty()) {
      code_ = put_(std::string_view(piece_.constData(), static_cast<size_t>(piece_.size())));
    }
    piece_.resize(0);  // its room kept for the next piece
    return code_;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (code_ != 0) return -1;
    piece_.append(data, size);
    if (piece_.size() >= kPieceBytes && Flush() != 0) {
      setErrorString(QString::fromLocal8Bit(std::strerror(code_)));
      return -1;
    }
    return size;
  }

 private:
  static constexpr qsizetype kPieceBytes = 64 * 1024;
  const platform::WholeFilePut& put_;
  QByteArray piece_;
  int code_ = 0;
};

}  // namespace

WholeFileOutcome WriteFileWholeBy(const QString& path,
                                  const std::function<bool(QIODevice& out)>& write, QString* error,
                                  QString* kept) {
  platform::WholeFileError failure;
  const bool written = platform::WriteFileWholeFrom(
      NativePath(path),
      [&write](const platform::WholeFilePut& put) {
        PieceDevice out(put);
        const bool made = write(out);
        if (const int code = out.Flush()) return code;
        return made ? 0 : ECANCELED;
      },
      &failure);
  if (written) return WholeFileOutcome::kWritten;
  // Given up while the file was written in place, and not undone: the file is not as it was, and
  // that is said like any other failure.
  if (failure.fault == platform::WholeFileFault::kContentNotMade && failure.code == ECANCELED &&
      failure.kept.empty()) {
    return WholeFileOutcome::kGivenUp;
  }
  if (error != nullptr) *error = DescribeWithKept(path, failure);
  if (kept != nullptr) {
    *kept = failure.kept.empty() ? QString()
                                 : QFileInfo(FromNativePath(failure.kept)).absoluteFilePath();
  }
  return WholeFileOutcome::kFailed;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
  platform::WholeFileError failure;
  if (platform::WriteFileWhole(
          NativePath(path), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
          &failure)) {
    return true;
  }
  if (error != nullptr) *error = DescribeWithKept(path, failure);
  return false;
}

bool IsReadOnlyFile(const QString& path) { return platform::IsReadOnlyFile(NativePath(path)); }

bool KeepAttributes(const QString& oldPath, const QString& newPath, QString* error) {
  platform::WholeFileError failure;
  if (platform::KeepAttributes(NativePath(oldPath), NativePath(newPath), &failure)) return true;
  if (error != nullptr) *error = Describe(oldPath, failure);
  return false;
}

}  // namespace plotwise
