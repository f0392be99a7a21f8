// The software sound device: buffers whose state follows a clock, and a mixer into a wave file.
#include "platform/software_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/clock.h"

namespace platform {

namespace {

constexpr int32_t kBadFormat = static_cast<int32_t>(0x88780064);    // DSERR_BADFORMAT
constexpr int32_t kInvalidCall = static_cast<int32_t>(0x88780032);  // DSERR_INVALIDCALL
// Play accepts a nonzero priority only from buffers created with this flag.
constexpr uint32_t kCapsLocDefer = 0x40000;
constexpr uint32_t kMixRate = 22050;  // the recording: 16-bit stereo at this rate
constexpr uint32_t kMaxChannels = 8;

// Requires blockAlign to equal channels times bytes per sample exactly, so 16-bit stereo must give
// 4. The rate must also fall within the frequency bounds.
bool ValidPcm(const AudioFormat& f) {
  if (f.formatTag != audio::kFormatPcm) return false;
  if (f.channels == 0 || f.channels > kMaxChannels) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 24 &&
      f.bitsPerSample != 32) {
    return false;
  }
  if (f.blockAlign != f.channels * (f.bitsPerSample / 8)) return false;
  return f.samplesPerSec >= audio::kFrequencyMin && f.samplesPerSec <= audio::kFrequencyMax;
}

void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, v & 0xFFFF);
  PutLe16(p + 2, v >> 16);
}

// Brings every width to the 16-bit scale. 8-bit samples are unsigned, so they are re-centred and
// scaled: 0x80 gives 0 and 0xFF gives 32512. For 24 and 32 bits only the top two little-endian
// bytes are kept.
int32_t SampleAt(const uint8_t* p, uint16_t bits) {
  switch (bits) {
    case 8:
      return (static_cast<int32_t>(p[0]) - 128) * 256;
    case 16:
      return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 24:
      return static_cast<int16_t>(static_cast<uint16_t>(p[1] | (p[2] << 8)));
    default:
      return static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8)));
  }
}

class SoftDevice;
class SoftBuffer;

}  // namespace

// Frame n starts at n times blockAlign, and the caller must keep n below size / blockAlign. Mono
// is copied to both sides, and channels beyond the second are ignored.
void DecodePcmFrame(const AudioFormat& format, const uint8_t* data, uint32_t frame, int32_t* left,
                    int32_t* right) {
  const uint16_t bytes = format.bitsPerSample / 8;
  const uint8_t* p = data + static_cast<std::size_t>(frame) * format.blockAlign;
  *left = SampleAt(p, format.bitsPerSample);
  *right = format.channels > 1 ? SampleAt(p + bytes, format.bitsPerSample) : *left;
}

// Volume is in hundredths of a decibel, giving 10^(v/2000). For example, -2000 gives 0.1 and -600
// gives about 0.5. Anything at or below kVolumeMin is silent, and anything at or above 0 is unity.
double GainOfVolume(int32_t volume) {
  if (volume <= audio::kVolumeMin) return 0.0;
  if (volume >= 0) return 1.0;
  return std::pow(10.0, static_cast<double>(volume) / 2000.0);
}

// State shared by every device and buffer, each of which keeps a raw pointer to it. The mutex
// guards the two lists, the recording and all buffer state.
struct SoftwareAudio::Impl {
  mutable std::mutex mutex;
  Clock clock;
  std::vector<SoftDevice*> devices;
  std::vector<SoftBuffer*> buffers;

  // The recording.
  std::FILE* file = nullptr;
  bool writeFailed = false;
  uint64_t recordStart = 0;      // clock count at the recording's first frame
  uint64_t framesWritten = 0;    // frames rendered into the file so far
  std::vector<int16_t> scratch;  // one rendering's samples

  // Without a counter, time reads as 0 and never advances.
  uint64_t Now() const { return clock.counter ? clock.counter() : 0; }
  void Render(uint64_t now);
  void WriteHeader();
  void RemoveBuffer(SoftBuffer* buffer);
  void RemoveDevice(SoftDevice* device);
  void FinishFile();
};

namespace {

// A buffer with no thread of its own. Its cursor is computed from an anchor (a clock count plus
// the position at that count) and the counts since. Every change first renders the recording up to
// now, so past frames keep the old settings, and then re-anchors.
class SoftBuffer final : public AudioBuffer {
 public:
  SoftBuffer(SoftwareAudio::Impl* audio, const void* owner, const AudioFormat& format,
             uint32_t flags, std::vector<uint8_t> data, std::string label)
      : audio_(audio),
        owner_(owner),
        format_(format),
        flags_(flags),
        data_(std::move(data)),
        label_(std::move(label)) {}

  int32_t GetStatus(uint32_t* status) override {
    if (status == nullptr) return audio::kInvalidArg;
    std::lock_guard lock(audio_->mutex);
    // Settling first makes a non-looping buffer that has run past its end report stopped.
    Settle(audio_->Now());
    *status = 0;
    if (playing_) *status |= audio::kStatusPlaying | (looping_ ? audio::kStatusLooping : 0);
    return audio::kOk;
  }

  int32_t Restore() override { return audio::kOk; }

  int32_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
               uint32_t* secondBytes, uint32_t flags) override {
    if (first == nullptr || firstBytes == nullptr) return audio::kInvalidArg;
    std::lock_guard lock(audio_->mutex);
    const uint64_t now = audio_->Now();
    // Rendering before handing out memory makes the recording up to now use the old bytes; later
    // frames hear whatever the caller writes.
    audio_->Render(now);
    const uint32_t size = Size();
    if ((flags & audio::kLockEntireBuffer) != 0) {
      offset = 0;
      bytes = size;
    } else if ((flags & audio::kLockFromWriteCursor) != 0) {
      // The write cursor is the same as the play cursor here.
      offset = Position(now);
    }
    if (bytes == 0 || bytes > size || offset >= size) return audio::kInvalidArg;
    // The region wraps at the end of the buffer. With size 1000, offset 900 and bytes 300, the
    // first part is 100 bytes at 900 and the second is 200 bytes at the start.
    const uint32_t head = std::min(bytes, size - offset);
    *first = data_.data() + offset;
    *firstBytes = head;
    const uint32_t rest = bytes - head;
    if (second != nullptr) *second = rest > 0 ? data_.data() : nullptr;
    if (secondBytes != nullptr) *secondBytes = rest;
    return audio::kOk;
  }

  // Callers write straight into data_, so nothing is copied back; only the bounds of the first
  // part are checked.
  int32_t Unlock(void* first, uint32_t firstBytes, void*, uint32_t) override {
    // The region must be one that Lock gave out.
    const auto address = reinterpret_cast<uintptr_t>(first);
    const auto start = reinterpret_cast<uintptr_t>(data_.data());
    if (first == nullptr || address < start || address - start > Size() ||
        firstBytes > Size() - (address - start)) {
      return audio::kInvalidArg;
    }
    return audio::kOk;
  }

  int32_t Play(uint32_t priority, uint32_t flags) override {
    if (priority != 0 && (flags_ & kCapsLocDefer) == 0) return kInvalidCall;
    std::lock_guard lock(audio_->mutex);
    const uint64_t now = audio_->Now();
    audio_->Render(now);
    // Anchoring keeps the current cursor, so playing an already playing buffer does not restart
    // it. A finished non-looping buffer has been settled back to 0, so it starts over.
    Anchor(now);
    playing_ = true;
    looping_ = (flags & audio::kPlayLooping) != 0;
    return audio::kOk;
  }

  int32_t Stop() override {
    std::lock_guard lock(audio_->mutex);
    const uint64_t now = audio_->Now();
    audio_->Render(now);
    // The cursor stays where playback stopped, so a later Play resumes from there.
    Anchor(now);
    playing_ = false;
    return audio::kOk;
  }

  int32_t SetCurrentPosition(uint32_t position) override {
    std::lock_guard lock(audio_->mutex);
    if (position >= Size()) return audio::kInvalidArg;
    const uint64_t now = audio_->Now();
    audio_->Render(now);
    // Settling under the old anchor first catches an end reached before this call.
    Settle(now);
    anchorCount_ = now;
    // Rounds down to a whole frame, so with blockAlign 4, position 1002 becomes 1000.
    anchorPosition_ = position - position % format_.blockAlign;
    return audio::kOk;
  }

  int32_t GetCurrentPosition(uint32_t* play, uint32_t* write) override {
    std::lock_guard lock(audio_->mutex);
    const uint32_t position = Position(audio_->Now());
    if (play != nullptr) *play = position;
    if (write != nullptr) *write = position;
    return audio::kOk;
  }

  // Volume only scales samples, so unlike frequency it needs no re-anchor.
  int32_t SetVolume(int32_t volume) override {
    if ((flags_ & audio::kCapsVolume) == 0) return audio::kControlUnavailable;
    if (volume < audio::kVolumeMin || volume > 0) return audio::kInvalidArg;
    std::lock_guard lock(audio_->mutex);
    audio_->Render(audio_->Now());
    volume_ = volume;
    return audio::kOk;
  }

  int32_t SetFrequency(uint32_t frequency) override {
    if ((flags_ & audio::kCapsFrequency) == 0) return audio::kControlUnavailable;
    if (frequency != audio::kFrequencyOriginal &&
        (frequency < audio::kFrequencyMin || frequency > audio::kFrequencyMax)) {
      return audio::kInvalidArg;
    }
    std::lock_guard lock(audio_->mutex);
    const uint64_t now = audio_->Now();
    audio_->Render(now);
    // The rate sets how counts turn into frames. Anchoring before the change keeps the counts
    // already elapsed at the old rate.
    Anchor(now);
    frequency_ = frequency;
    return audio::kOk;
  }

  // A positive pan lowers the left side by GainOfVolume(-pan); a negative pan lowers the right
  // side.
  int32_t SetPan(int32_t pan) override {
    if ((flags_ & audio::kCapsPan) == 0) return audio::kControlUnavailable;
    if (pan < -audio::kPanRange || pan > audio::kPanRange) return audio::kInvalidArg;
    std::lock_guard lock(audio_->mutex);
    audio_->Render(audio_->Now());
    pan_ = pan;
    return audio::kOk;
  }

  // The destructor is private, so Release is the only way to delete. The buffer is removed from
  // the list under the lock and deleted after the lock is released.
  void Release() override {
    {
      std::lock_guard lock(audio_->mutex);
      audio_->Render(audio_->Now());
      audio_->RemoveBuffer(this);
    }
    delete this;
  }

  // ---- for the audio, with its lock held ----------------------------------------------------

  const void* owner() const { return owner_; }

  SoftwareAudio::BufferState State(uint64_t now) {
    Settle(now);
    SoftwareAudio::BufferState s;
    s.label = label_;
    s.owner = owner_;
    s.playing = playing_;
    // Looping is reported only while the buffer plays.
    s.looping = playing_ && looping_;
    s.volume = volume_;
    s.position = Position(now);
    s.size = Size();
    return s;
  }

  // Adds what the buffer plays at clock count `at` to a stereo frame.
  void MixAt(uint64_t at, double* left, double* right) const {
    // A time before the last change has no known state for this buffer and adds nothing.
    if (!playing_ || at < anchorCount_) return;
    const uint64_t frames = FramesSince(at);
    const uint32_t frameCount = Size() / format_.blockAlign;
    if (frameCount == 0) return;
    uint64_t frame = anchorPosition_ / format_.blockAlign + frames;
    // Past the end, a non-looping buffer is silent and a looping one wraps modulo the frame count.
    if (frame >= frameCount) {
      if (!looping_) return;
      frame %= frameCount;
    }
    int32_t l = 0, r = 0;
    DecodePcmFrame(format_, data_.data(), static_cast<uint32_t>(frame), &l, &r);
    const double gain = GainOfVolume(volume_);
    *left += l * gain * (pan_ > 0 ? GainOfVolume(-pan_) : 1.0);
    *right += r * gain * (pan_ < 0 ? GainOfVolume(pan_) : 1.0);
  }

 private:
  ~SoftBuffer() override = default;

  uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }
  uint32_t FramesPerSecond() const {
    return frequency_ != audio::kFrequencyOriginal ? frequency_ : format_.samplesPerSec;
  }

  // Converts clock counts to frames at the current rate. At 10,000,000 counts per second and 22050
  // Hz, 5,000,000 counts give 11025 frames.
  uint64_t FramesSince(uint64_t now) const {
    const uint64_t counts = now > anchorCount_ ? now - anchorCount_ : 0;
    const uint64_t frequency = std::max<uint64_t>(audio_->clock.frequency, 1);
    const uint64_t rate = FramesPerSecond();
    // Exact while the product fits; a very long stretch is measured in seconds first.
    if (counts <= UINT64_MAX / rate) return counts * rate / frequency;
    return counts / frequency * rate + (counts % frequency) * rate / frequency;
  }

  // The play cursor at `now`, wrapping while looping; a buffer that ran to its end without
  // looping has stopped at 0.
  uint32_t Position(uint64_t now) {
    Settle(now);
    if (!playing_) return anchorPosition_;
    const uint64_t bytes = anchorPosition_ + FramesSince(now) * format_.blockAlign;
    return static_cast<uint32_t>(bytes % Size());
  }

  // Applies only to a playing, non-looping buffer. Once the cursor would reach the end, the buffer
  // stops and rewinds to 0, anchored at now rather than at the true end.
  void Settle(uint64_t now) {
    if (!playing_ || looping_) return;
    const uint64_t end = anchorPosition_ + FramesSince(now) * format_.blockAlign;
    if (end >= Size()) {
      playing_ = false;
      anchorPosition_ = 0;
      anchorCount_ = now;
    }
  }

  void Anchor(uint64_t now) {
    // Position settles first, so a buffer that has already finished anchors at 0.
    anchorPosition_ = Position(now);
    anchorCount_ = now;
  }

  SoftwareAudio::Impl* audio_;
  const void* owner_;
  AudioFormat format_;
  uint32_t flags_;
  std::vector<uint8_t> data_;
  std::string label_;
  bool playing_ = false;
  bool looping_ = false;
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  uint32_t frequency_ = audio::kFrequencyOriginal;
  uint64_t anchorCount_ = 0;     // clock count of the last change
  uint32_t anchorPosition_ = 0;  // the play cursor then
};

// Keeps the cooperative level it was opened with; that level decides whether SetPrimaryFormat is
// allowed.
class SoftDevice final : public AudioDevice {
 public:
  SoftDevice(SoftwareAudio::Impl* audio, const void* owner, uint32_t level)
      : audio_(audio), owner_(owner), level_(level) {}

  int32_t SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSec,
                           uint16_t bitsPerSample) override {
    // As DirectSound: the primary format is the application's only from the priority level up.
    if (level_ < audio::kLevelPriority) return audio::kPriorityLevelNeeded;
    // The format is checked but not kept; the recording always uses the fixed mix format.
    if (!ValidPcm(PcmFormat(channels, samplesPerSec, bitsPerSample))) return kBadFormat;
    return audio::kOk;
  }

  int32_t CreateBuffer(const AudioBufferDesc& desc, const char* label,
                       AudioBuffer** buffer) override {
    if (buffer == nullptr || desc.format == nullptr) return audio::kInvalidArg;
    if ((desc.flags & audio::kCapsPrimary) != 0) return audio::kInvalidArg;
    if (desc.bufferBytes < audio::kMinBufferBytes || desc.bufferBytes > audio::kMaxBufferBytes) {
      return audio::kInvalidArg;
    }
    if (!ValidPcm(*desc.format)) return kBadFormat;
    try {
      // If either allocation throws, the result is kOutOfMemory and nothing is added to the list.
      std::vector<uint8_t> data(desc.bufferBytes, 0);
      auto* created = new SoftBuffer(audio_, owner_, *desc.format, desc.flags, std::move(data),
                                     label != nullptr ? label : "");
      std::lock_guard lock(audio_->mutex);
      audio_->buffers.push_back(created);
      *buffer = created;
      return audio::kOk;
    } catch (const std::bad_alloc&) {
      return audio::kOutOfMemory;
    }
  }

  void Release() override {
    {
      std::lock_guard lock(audio_->mutex);
      audio_->RemoveDevice(this);
    }
    delete this;
  }

  const void* owner() const { return owner_; }

 private:
  ~SoftDevice() override = default;

  SoftwareAudio::Impl* audio_;
  const void* owner_;
  uint32_t level_;
};

}  // namespace

// std::erase removes every entry equal to the pointer.
void SoftwareAudio::Impl::RemoveBuffer(SoftBuffer* buffer) { std::erase(buffers, buffer); }

void SoftwareAudio::Impl::RemoveDevice(SoftDevice* device) { std::erase(devices, device); }

// Converts elapsed counts to a frame target at kMixRate, splitting the product so it cannot
// overflow. Calling again with the same now writes nothing.
void SoftwareAudio::Impl::Render(uint64_t now) {
  if (file == nullptr || now <= recordStart) return;
  const uint64_t frequency = std::max<uint64_t>(clock.frequency, 1);
  const uint64_t elapsed = now - recordStart;
  const uint64_t target =
      elapsed / frequency * kMixRate + (elapsed % frequency) * kMixRate / frequency;
  while (framesWritten < target) {
    // Works in chunks of at most 4096 frames, so the scratch memory stays bounded.
    const uint64_t chunk = std::min<uint64_t>(target - framesWritten, 4096);
    scratch.assign(static_cast<std::size_t>(chunk) * 2, 0);
    for (uint64_t i = 0; i < chunk; ++i) {
      const uint64_t frame = framesWritten + i;
      // Each output frame samples the buffers at its own clock count. At 1000 counts per second,
      // frame 22050 falls at recordStart plus 1000.
      const uint64_t at =
          recordStart + frame / kMixRate * frequency + (frame % kMixRate) * frequency / kMixRate;
      double left = 0.0, right = 0.0;
      for (const SoftBuffer* b : buffers) b->MixAt(at, &left, &right);
      // The summed mix is rounded and clamped to the 16-bit range.
      scratch[i * 2] = static_cast<int16_t>(std::clamp(std::lround(left), -32768L, 32767L));
      scratch[i * 2 + 1] = static_cast<int16_t>(std::clamp(std::lround(right), -32768L, 32767L));
    }
    std::vector<uint8_t> bytes(scratch.size() * 2);
    for (std::size_t i = 0; i < scratch.size(); ++i) {
      PutLe16(&bytes[i * 2], static_cast<uint16_t>(scratch[i]));
    }
    // A failed write is recorded, but the frame count still advances.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) writeFailed = true;
    framesWritten += chunk;
  }
}

void SoftwareAudio::Impl::WriteHeader() {
  if (file == nullptr) return;
  // A file past 4 GiB keeps the largest sizes the header can hold.
  const uint64_t dataBytes = std::min<uint64_t>(framesWritten * 4, 0xFFFFFFFFull - 36);
  uint8_t h[44];
  std::memcpy(h, "RIFF", 4);
  PutLe32(h + 4, static_cast<uint32_t>(36 + dataBytes));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe32(h + 16, 16);
  const AudioFormat f = PcmFormat(2, kMixRate, 16);
  PutLe16(h + 20, f.formatTag);
  PutLe16(h + 22, f.channels);
  PutLe32(h + 24, f.samplesPerSec);
  PutLe32(h + 28, f.avgBytesPerSec);
  PutLe16(h + 32, f.blockAlign);
  PutLe16(h + 34, f.bitsPerSample);
  std::memcpy(h + 36, "data", 4);
  PutLe32(h + 40, static_cast<uint32_t>(dataBytes));
  // The header goes back at the start of the file, then the position returns to the end so later
  // frames append.
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file) != sizeof h ||
      std::fseek(file, 0, SEEK_END) != 0 || std::fflush(file) != 0) {
    writeFailed = true;
  }
}

void SoftwareAudio::Impl::FinishFile() {
  if (file == nullptr) return;
  // The last frames are rendered and the header is finalised before closing. writeFailed is kept
  // for StopRecording to report.
  Render(Now());
  WriteHeader();
  if (std::fclose(file) != 0) writeFailed = true;
  file = nullptr;
}

SoftwareAudio::SoftwareAudio()
    : SoftwareAudio(Clock{[] { return QueryCounter(); }, CounterFrequency()}) {}

SoftwareAudio::SoftwareAudio(Clock clock) : impl_(std::make_unique<Impl>()) {
  impl_->clock = std::move(clock);
  // A zero frequency is raised to 1 so the divisions by it stay defined.
  if (impl_->clock.frequency == 0) impl_->clock.frequency = 1;
}

SoftwareAudio::~SoftwareAudio() {
  StopRecording();
  // What nobody released goes with the audio: its users are gone before it.
  std::vector<SoftBuffer*> buffers;
  std::vector<SoftDevice*> devices;
  {
    // The lists are copied and the lock dropped before releasing, because each Release takes the
    // same non-recursive mutex.
    std::lock_guard lock(impl_->mutex);
    buffers = impl_->buffers;
    devices = impl_->devices;
  }
  for (SoftBuffer* b : buffers) b->Release();
  for (SoftDevice* d : devices) d->Release();
}

int32_t SoftwareAudio::OpenDevice(uint32_t cooperativeLevel, const void* owner,
                                  AudioDevice** device) {
  if (device == nullptr) return audio::kInvalidArg;
  // Only levels from kLevelNormal up to 3 are accepted.
  if (cooperativeLevel < audio::kLevelNormal || cooperativeLevel > 3) return audio::kInvalidArg;
  auto* created = new (std::nothrow) SoftDevice(impl_.get(), owner, cooperativeLevel);
  if (created == nullptr) return audio::kOutOfMemory;
  std::lock_guard lock(impl_->mutex);
  impl_->devices.push_back(created);
  *device = created;
  return audio::kOk;
}

// Uses the same copy-then-release order as the destructor. Only released buffers are counted, not
// devices.
int SoftwareAudio::DropOwner(const void* owner) {
  std::vector<SoftBuffer*> buffers;
  std::vector<SoftDevice*> devices;
  {
    std::lock_guard lock(impl_->mutex);
    for (SoftBuffer* b : impl_->buffers) {
      if (b->owner() == owner) buffers.push_back(b);
    }
    for (SoftDevice* d : impl_->devices) {
      if (d->owner() == owner) devices.push_back(d);
    }
  }
  for (SoftBuffer* b : buffers) b->Release();
  for (SoftDevice* d : devices) d->Release();
  return static_cast<int>(buffers.size());
}

std::vector<SoftwareAudio::BufferState> SoftwareAudio::Buffers() const {
  std::lock_guard lock(impl_->mutex);
  const uint64_t now = impl_->Now();
  std::vector<BufferState> states;
  // Each buffer settles as its state is read, so finished buffers show as stopped.
  for (SoftBuffer* b : impl_->buffers) states.push_back(b->State(now));
  return states;
}

int SoftwareAudio::PlayingCount() const {
  int count = 0;
  for (const BufferState& s : Buffers()) count += s.playing ? 1 : 0;
  return count;
}

bool SoftwareAudio::Record(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  // Any recording already open is finished first, so opening a new path cannot lose its frames. If
  // fopen fails, false is returned and nothing is recording.
  impl_->FinishFile();
  impl_->file = std::fopen(path.c_str(), "wb");
  if (impl_->file == nullptr) return false;
  impl_->writeFailed = false;
  impl_->recordStart = impl_->Now();
  impl_->framesWritten = 0;
  // A header with zero data is written at once, so the file is a valid WAVE from the start.
  impl_->WriteHeader();
  return !impl_->writeFailed;
}

void SoftwareAudio::Flush() {
  std::lock_guard lock(impl_->mutex);
  // Brings the file up to date and rewrites the header, so the file can be read while recording
  // goes on.
  impl_->Render(impl_->Now());
  impl_->WriteHeader();
}

bool SoftwareAudio::StopRecording() {
  std::lock_guard lock(impl_->mutex);
  // With nothing open, this reports the outcome of the last recording.
  if (impl_->file == nullptr) return !impl_->writeFailed;
  impl_->FinishFile();
  return !impl_->writeFailed;
}

AudioFormat PcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
  AudioFormat f;
  f.formatTag = audio::kFormatPcm;
  f.channels = channels;
  f.samplesPerSec = samplesPerSec;
  f.bitsPerSample = bitsPerSample;
  // For (2, 22050, 16), blockAlign is 4 and avgBytesPerSec is 88200.
  f.blockAlign = static_cast<uint16_t>(bitsPerSample / 8 * channels);
  f.avgBytesPerSec = f.blockAlign * samplesPerSec;
  f.extraSize = 0;
  return f;
}

}  // namespace platform
