#include "whole_file.h"

#include "messages.h"
#include "platform/whole_file.h"

namespace loadsheet {
namespace {

// The message for what the writer reports, and the file it names: the temporary file where
// making or writing it failed, the file written (links followed) otherwise.
MessageKey KeyOf(platform::WholeFileFault fault, bool* namesTemporary) {
  using Fault = platform::WholeFileFault;
  *namesTemporary = false;
  switch (fault) {
    case Fault::kLinkLoop:
      return MessageKey::kLinkLoop;
    case Fault::kNotRegularFile:
      return MessageKey::kNotRegularFile;
    case Fault::kReadOnly:
      return MessageKey::kReadOnly;
    case Fault::kCannotCreate:
      *namesTemporary = true;
      return MessageKey::kCannotCreate;
    case Fault::kWriteFailed:
    case Fault::kCutShort:
    case Fault::kFlushFailed:
    case Fault::kCloseFailed:
      *namesTemporary = true;
      return MessageKey::kWriteFailed;
    case Fault::kCannotReadAccessList:
      return MessageKey::kCannotReadAccessList;
    case Fault::kCannotReadAttributes:
    case Fault::kCannotKeepOwner:
      return MessageKey::kCannotKeepOwner;
    case Fault::kCannotKeepMode:
      return MessageKey::kCannotKeepMode;
    case Fault::kCannotReplace:
      return MessageKey::kCannotReplace;
    case Fault::kNone:
    case Fault::kTargetUnreachable:
    case Fault::kNotWritable:
    case Fault::kContentNotMade:  // the load planner writes content it holds
      break;
  }
  return MessageKey::kCannotWrite;
}

}  // namespace

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  platform::WholeFileError failure;
  if (platform::WriteFileWhole(path, bytes, &failure)) return true;
  if (error != nullptr) {
    bool namesTemporary = false;
    const MessageKey key = KeyOf(failure.fault, &namesTemporary);
    const std::string name = (namesTemporary ? failure.temporary : failure.target).string();
    *error = Message(key, {name, failure.code != 0 ? SystemErrorText(failure.code) : ""});
    // A write in place that failed and could not be undone: where the old content is.
    if (!failure.kept.empty()) {
      *error += ". ";
      *error += Message(MessageKey::kOldContentKept, {failure.kept.string()});
    }
  }
  return false;
}

}  // namespace loadsheet
