// The RIFF/WAVE reader: chunks walked as the multimedia file functions walk them (descend into a
// chunk, find a chunk by identifier inside its parent, ascend past it), over a file or a memory
// copy of a resource.
#include <cstring>
#include <new>

#include "frame/wave_player.h"

namespace frame {

namespace {

using platform::audio::kFail;
using platform::audio::kInvalidArg;
using platform::audio::kNotInitialized;
using platform::audio::kOk;
using platform::audio::kOutOfMemory;

constexpr uint32_t FourCc(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

constexpr uint32_t kRiff = FourCc("RIFF");
constexpr uint32_t kList = FourCc("LIST");
constexpr uint32_t kWave = FourCc("WAVE");
constexpr uint32_t kFmt = FourCc("fmt ");
constexpr uint32_t kData = FourCc("data");
constexpr uint32_t kPcmFormatBytes = 16;  // the "fmt " fields every format has

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(Le16(p)) | static_cast<uint32_t>(Le16(p + 2)) << 16;
}

}  // namespace

CWaveReader::~CWaveReader() {
  Close();
  FreeFormat();
}

void CWaveReader::FreeFormat() {
  hasFormat_ = false;
  format_ = platform::AudioFormat{};
  formatExtra_.clear();
}

int32_t CWaveReader::Open(const char* name) {
  if (name == nullptr) return kInvalidArg;
  FreeFormat();
  std::unique_ptr<platform::MediaFile> file = platform::OpenMediaFile(name);
  if (file == nullptr) {
    // Not a file: a wave resource of the simulator's executable under that name.
    std::vector<uint8_t> bytes;
    try {
      if (!platform::FindExecutableResource(name, "WAVE", &bytes) &&
          !platform::FindExecutableResource(name, "WAV", &bytes)) {
        return kFail;
      }
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
    if (bytes.empty()) return kFail;
    file = platform::OpenMediaMemory(std::move(bytes));
  }
  return OpenFile(std::move(file));
}

int32_t CWaveReader::OpenMemory(std::vector<uint8_t> bytes) {
  FreeFormat();
  if (bytes.empty()) return kFail;
  return OpenFile(platform::OpenMediaMemory(std::move(bytes)));
}

int32_t CWaveReader::OpenFile(std::unique_ptr<platform::MediaFile> file) {
  Close();
  dataSize_ = 0;
  file_ = std::move(file);
  int32_t result = ReadFormat();
  if (result != kOk) {
    Close();
    return result;
  }
  result = SeekToData();
  if (result == kOk) dataSize_ = data_.size;
  return result;
}

bool CWaveReader::ReadExactly(void* destination, uint32_t count) {
  return file_->Read(destination, count) == static_cast<int32_t>(count);
}

// Reads the chunk header at the current position. With `find`, skips chunks inside the parent
// until one of chunk->id; without, takes the first. Afterwards the position is at the chunk's
// data (after the form type of a RIFF or LIST chunk).
bool CWaveReader::Descend(RiffChunk* chunk, const RiffChunk* parent, bool find) {
  const uint32_t wanted = chunk->id;
  const int64_t parentEnd =
      parent != nullptr ? parent->dataOffset + static_cast<int64_t>(parent->size) : INT64_MAX;
  for (;;) {
    const int64_t at = file_->Seek(0, 1);
    if (at < 0 || at + 8 > parentEnd) return false;
    uint8_t header[8];
    if (!ReadExactly(header, sizeof header)) return false;
    chunk->id = Le32(header);
    chunk->size = Le32(header + 4);
    chunk->dataOffset = at + 8;
    chunk->formType = 0;
    if (chunk->id == kRiff || chunk->id == kList) {
      uint8_t form[4];
      if (!ReadExactly(form, sizeof form)) return false;
      chunk->formType = Le32(form);
    }
    if (!find || chunk->id == wanted) return true;
    // The next chunk starts after this one's data, padded to an even size.
    const int64_t next = chunk->dataOffset + static_cast<int64_t>(chunk->size) + (chunk->size & 1);
    if (next >= parentEnd || file_->Seek(next, 0) != next) return false;
  }
}

bool CWaveReader::Ascend(const RiffChunk& chunk) {
  const int64_t end = chunk.dataOffset + static_cast<int64_t>(chunk.size) + (chunk.size & 1);
  return file_->Seek(end, 0) == end;
}

int32_t CWaveReader::ReadFormat() {
  if (file_ == nullptr) return kNotInitialized;
  FreeFormat();
  if (file_->Seek(0, 0) != 0) return kFail;
  if (!Descend(&riff_, nullptr, false) || riff_.id != kRiff || riff_.formType != kWave) {
    return kFail;
  }
  RiffChunk fmt;
  fmt.id = kFmt;
  if (!Descend(&fmt, &riff_, true) || fmt.size < kPcmFormatBytes) return kFail;
  uint8_t fields[kPcmFormatBytes];
  if (!ReadExactly(fields, sizeof fields)) return kFail;
  platform::AudioFormat format;
  format.formatTag = Le16(fields);
  format.channels = Le16(fields + 2);
  format.samplesPerSec = Le32(fields + 4);
  format.avgBytesPerSec = Le32(fields + 8);
  format.blockAlign = Le16(fields + 12);
  format.bitsPerSample = Le16(fields + 14);
  std::vector<uint8_t> extra;
  if (format.formatTag != platform::audio::kFormatPcm) {
    // Other formats carry their extra bytes after a 16-bit count.
    uint8_t count[2];
    if (!ReadExactly(count, sizeof count)) return kFail;
    format.extraSize = Le16(count);
    extra.resize(format.extraSize);
    if (format.extraSize > 0 && !ReadExactly(extra.data(), format.extraSize)) return kFail;
  }
  if (!Ascend(fmt)) return kFail;
  format_ = format;
  formatExtra_ = std::move(extra);
  hasFormat_ = true;
  return kOk;
}

int32_t CWaveReader::SeekToData() {
  if (file_ == nullptr) return kNotInitialized;
  const int64_t afterForm = riff_.dataOffset + 4;
  if (file_->Seek(afterForm, 0) != afterForm) return kFail;
  data_ = RiffChunk{};
  data_.id = kData;
  if (!Descend(&data_, &riff_, true)) return kFail;
  // The size field is outside input: what is left to read is at most what the file holds.
  const int64_t end = file_->Seek(0, 2);
  if (end < 0 || file_->Seek(data_.dataOffset, 0) != data_.dataOffset) return kFail;
  const int64_t present = end - data_.dataOffset;
  if (present < static_cast<int64_t>(data_.size)) data_.size = static_cast<uint32_t>(present);
  return kOk;
}

int32_t CWaveReader::Read(uint8_t* destination, uint32_t count, uint32_t* read) {
  if (file_ == nullptr) return kNotInitialized;
  if (destination == nullptr || read == nullptr) return kInvalidArg;
  const uint32_t wanted = count < data_.size ? count : data_.size;
  uint32_t done = 0;
  while (done < wanted) {
    const int32_t got = file_->Read(destination + done, wanted - done);
    if (got <= 0) {
      data_.size -= done;
      *read = done;
      return kFail;
    }
    done += static_cast<uint32_t>(got);
  }
  data_.size -= done;
  *read = done;
  return kOk;
}

int32_t CWaveReader::Close() {
  file_.reset();
  return kOk;
}

}  // namespace frame
