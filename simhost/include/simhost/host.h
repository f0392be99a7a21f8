// The simulator stand-in: loads gauge modules the way the simulator does, hands them its service
// tables, keeps the simulator's side of every service (tokens, variables, key events, callbacks,
// the host option, the aircraft object, the current flight) and advances time deterministically.
//
// One Host is current per process at a time, because the services the modules call are plain
// functions without a context argument. Every public function is safe to call from any thread;
// calls into modules are made without holding the host's lock.
//
// Behind this one facade each service is a file of its own in simhost/: the core (host.cpp: the
// lock, the modules being called, callbacks, tick and poll), modules.cpp, services.cpp,
// state.cpp, keys.cpp, aircraft.cpp, panels.cpp, exchanger_access.cpp, clock_hooks.cpp,
// probes.cpp, folder.cpp, stand_ins.cpp and traffic.cpp.
// The user aircraft's record, the weather and the host state word of the simulator's private
// tables are in user_aircraft.cpp, weather.cpp and host_data.cpp; key_effects.cpp holds the
// simulator's own effect of the key events; sounds.cpp the modules' sound device.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/panels.h"
#include "simhost/host_lock.h"

namespace platform {
class ScriptedControllers;
}  // namespace platform

namespace simhost {

struct Module;
struct OpenGauge;
class SimState;
class KeyState;
class AircraftObject;
class ServiceTables;
class BusySlots;
class UserAircraft;
class WeatherRecord;
class HostDataTable;
class PanelWindows;
class TrafficList;
class ElementBitmap;
struct KinematicWorld;
class RadioStations;

enum class MouseEvent { kLeft, kRight, kRepeat, kRelease, kLeave, kWheelUp, kWheelDown };

// A mouse area: the index of a child area in the gauge's mouse table, or a point in the gauge.
struct AreaRef {
  bool isPoint = false;
  int index = 0;
  int x = 0, y = 0;
};

// A child mouse area as the simulator's hit test places it: its box in gauge pixels (its own box
// moved by the corners of the parent areas around it), the box of its innermost parent area
// (whole gauge: all 0), and the events it hears.
struct MouseArea {
  int x = 0, y = 0, width = 0, height = 0;
  int parentX = 0, parentY = 0, parentWidth = 0, parentHeight = 0;
  uint32_t flags = 0;
};

struct ElementReading {
  bool hidden = false;  // the element or one of its parents carries the hidden flag
  double value = 0.0;
  std::string text;  // string elements, in UTF-8 (the module's tables hold Windows-1251)
  // Sliders, moving images and sprites: the vertical offset (`value` is the horizontal one);
  // sprites: the turn.
  double y = 0.0;
  double rotation = 0.0;
  // String elements: the colours (0x00BBGGRR words) and the font (an empty face: the default).
  uint32_t foreColor = 0, backColor = 0;
  std::string fontFace;
  uint32_t fontWeight = 0;
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current() { return current_; }

  // Lifecycle messages (modules loaded, variables published, ...); default: none.
  void SetLog(std::function<void(const std::string&)> log);
  // Every key event, as "key 0xID VALUE (from)"; default: none.
  void SetKeyLog(std::function<void(const std::string&)> log);

  // ---- simulator folder --------------------------------------------------------------------
  // The folder of the simulator's executable. Default: a fresh temporary folder, removed when
  // the host ends unless kept.
  bool SetFolder(const std::string& nativePath, std::string* error);
  const std::string& folder() const { return folder_; }
  void KeepFolder(bool keep) { keepFolder_ = keep; }
  // Native path of a path below the folder ("gauges\Vk730m_cfg\x.cfg" or with slashes).
  std::string PathBelowFolder(std::string_view relative) const;
  // The executable path the modules see, with backslashes.
  std::string ExecutablePath() const;

  // ---- modules -----------------------------------------------------------------------------
  void AddModuleDir(const std::string& dir);
  // A module by name ("navcomplex": the library of that name in the module folders) or by path.
  bool LoadModule(const std::string& nameOrPath, std::string* error);
  bool UnloadModule(const std::string& name, std::string* error);
  bool IsLoaded(const std::string& name) const;
  std::vector<std::string> LoadedModules() const;
  // Things a module left behind at unload (callbacks, handlers, published variables) that the
  // host had to drop; cumulative.
  int leftovers() const { return leftovers_; }

  // ---- time --------------------------------------------------------------------------------
  // One tick: token 1 + 1, simulation time + 1/18 s, clocks advanced; then every periodic
  // callback, every secondary callback and a frame of every open gauge.
  void Tick(int count = 1);
  // Periodic and secondary callbacks without moving time.
  void Poll(int count = 1);
  // A stall of the simulator: the modules' clocks (high-resolution counter and millisecond tick
  // count) move this many milliseconds, with no tick and no change of simulation time.
  void Wait(uint64_t milliseconds);
  double SimSeconds() const;

  // ---- simulator state ---------------------------------------------------------------------
  double Token(uint32_t id) const;
  void SetToken(uint32_t id, double value);
  // The ids of the tokens the modules have read (looked up or initialised) since the host began,
  // ascending: what a test drives to reach every token they read.
  std::vector<uint32_t> TokensRead() const;
  double AircraftVar(uint32_t id, uint32_t index) const;
  // With `units` named, the variable answers only in those units (0 in any other).
  void SetAircraftVar(uint32_t id, uint32_t index, double value, const std::string& units = "");
  bool NamedValue(const std::string& name, double* value) const;
  void SetNamedValue(const std::string& name, double value);
  // A variable published by name, read or written with its published type.
  bool PublishedValue(const std::string& name, double* value) const;
  bool SetPublishedValue(const std::string& name, double value);
  // Every variable published by name now, in publication order: its name, its type code and the
  // module that published it ("" for the scenario's stand-ins).
  struct PublishedVariable {
    std::string name;
    uint32_t type = 0;
    std::string module;
  };
  std::vector<PublishedVariable> PublishedVariables() const;

  // A key event as the simulator's own controls send it: applied, logged, broadcast.
  void SendKey(uint32_t id, uint32_t value);
  uint64_t KeyCount(uint32_t id) const;
  // How many times key event `id` was sent with exactly `value`.
  uint64_t KeySentCount(uint32_t id, uint32_t value) const;
  bool LastKey(uint32_t id, uint32_t* value) const;

  // Panel windows (panel_windows.cpp): a module toggled window `ident`; how many times so far;
  // whether it is open now (key events 0x103CA, 0x103CB and 0x103CC toggle, open and close it).
  void ToggleWindow(uint32_t ident);
  uint64_t WindowToggles(uint32_t ident) const;
  bool WindowOpen(uint32_t ident) const;

  bool Option() const;
  void SetOption(bool on);

  // Whether the simulator gives an aircraft object (default yes).
  void SetAircraftPresent(bool present);
  double SteeringAngle() const;  // radians, as the aircraft record holds it
  // The 32-bit integer at `offset` of aircraft record `n` (132-byte records); false outside them.
  bool AircraftRecordWord(uint32_t n, uint32_t offset, int32_t* value) const;

  void SetFlightPath(const std::string& path);
  const std::string& flightPath() const;
  // The simulator saved a flight: event 38 with the path to every event callback.
  void SaveFlight(const std::string& path);

  // The user aircraft's record (table 0x19 slot 28; `SetAircraftPresent` takes it away too):
  // fuel tank 0..7 (pounds), engine record 0..2 (its double at byte 32), the systems record's
  // doubles u (byte 0x4A4) and x (byte 0x341), hydraulic system 1..3 (pressure in the
  // simulator's unit) and the runway friction factor (a float). False for an index outside the
  // field's range.
  enum class AircraftField { kTank, kEngineRecord, kThrustU, kThrustX, kHydraulic, kFriction };
  bool UserAircraftValue(AircraftField field, int index, double* value) const;
  bool SetUserAircraftValue(AircraftField field, int index, double value);

  // What the weather call of table 0x1C answers, wherever it is asked: a record (pressure in
  // mbar, temperature and dew point in deg C, precipitation 0 none, 1 rain, 2 snow, with its
  // intensity 0..5), or, by default and after ClearWeather, none. With a record the static
  // pressure (token 342) is its pressure at the aircraft's altitude (token 73) in the standard
  // atmosphere, set here and followed by the kinematic aircraft; without one the token is left
  // as it stands.
  struct WeatherReport {
    double pressureMbar = 1013.25;
    double temperature = 15.0;
    double dewPoint = 10.0;
    int32_t precipitation = 0;
    int32_t intensity = 0;
  };
  void SetWeather(const WeatherReport& report);
  void ClearWeather();
  // The position of the latest weather call; false before the first.
  bool LastWeatherPosition(sdk::WeatherPosition* position) const;

  // The host state word of table 0x02 (default 0).
  void SetHostState(uint32_t word);
  uint32_t HostState() const;

  // ---- data exchanger ----------------------------------------------------------------------
  // The stand-in reaches the exchanger as one more module would, with handles of its own that it
  // holds only for the call, so the block still lives exactly as long as the modules hold it.
  // Each host process has exchanger objects of its own (a session tag, unless the environment
  // names one), so stand-ins running side by side do not share slots.
  // False when no module holds the exchanger; else *value is what a module reads now: the
  // slot's value, or -1.0 while the slot is busy or outside 0..115.
  bool ReadSlot(int slot, double* value);
  // False when no module holds the exchanger; else writes as a module would, *stored telling
  // whether the write was taken (not while the slot is busy or outside 0..115).
  bool WriteSlot(int slot, double value, bool* stored);
  // Holds the slot's guard reset, so every access finds the slot busy, or lets it go. Only the
  // guard is held, not the block.
  bool SetSlotBusy(int slot, bool busy, std::string* error);

  // ---- variables a scenario publishes in another module's place (stand_ins.cpp) -------------
  // The stand-in owns their storage; a module binds them by name like any published variable.
  // Publishes a double (type 33), or with isInt a 32-bit integer (type 20), holding value. A name
  // a module has published is refused; one the scenario published already is published anew.
  bool PublishStandIn(const std::string& name, double value, bool isInt, std::string* error);
  // Publishes a recording handler (type 38, the published address being the handler itself) that
  // modules call as handler(a, b, c) with three 32-bit integers, in the panels interface's calling
  // convention.
  bool PublishStandInHandler(const std::string& name, std::string* error);
  // Withdraws a name the scenario published; a variable's storage is freed with it.
  bool WithdrawStandIn(const std::string& name, std::string* error);
  // How many times the handler the scenario published under the name was called so far (calls
  // made after its withdrawal count too), and the arguments of the last call (*called false
  // before the first).
  bool HandlerCalls(const std::string& name, uint64_t* calls, std::string* error) const;
  bool HandlerLastCall(const std::string& name, bool* called, std::array<int32_t, 3>* args,
                       std::string* error) const;

  // ---- traffic (traffic.cpp): the simulator's traffic interface "ITrafficInfo" ------------------
  // Objects by id with the variables the traffic module reads, in its units (traffic.h); a
  // numeric variable takes a number as scenarios write one, a text variable or `name` (the
  // object's name) any text. A variable set to fail makes every later read of it fail.
  bool AddTraffic(uint32_t id, std::string* error);
  bool SetTrafficValue(uint32_t id, const std::string& variable, const std::string& value,
                       std::string* error);
  bool RemoveTraffic(uint32_t id, std::string* error);
  bool FailTrafficValue(uint32_t id, const std::string& variable, std::string* error);
  // Whether the interface reports a multiplayer session (default no).
  void SetMultiplayer(bool on);

  // A paused simulator: ticks go on moving the tick counter and the clocks, and simulation time
  // (token 604) stands still.
  void SetPaused(bool paused);
  // Sets the clock of day (tokens 3, 4, 5) and starts it: from then on it runs with simulation
  // time, a second every 18 ticks that are not paused. Until then it stands.
  void StartClock(int hour, int minute, int second);
  bool paused() const;
  // The closed-loop stand-in of kinematic.cpp (off by default): while on and not paused, every
  // tick moves the attitude, heading, altitude, position and speed tokens from the last aileron
  // and elevator values the modules sent; with `levers` the airspeed follows the thrust levers.
  // Off, the aircraft stands still: the ground-velocity tokens 551, 552, 554 and 555 read 0.
  void SetKinematic(bool on, bool levers = false);
  bool kinematic() const;
  // The wind the kinematic aircraft flies in: from `fromDegrees` true at `knots`.
  void SetWind(double fromDegrees, double knots);
  // The flat ground's elevation, metres (token 2, and the height above it).
  void SetGroundElevation(double metres);
  // The kinematic aircraft's angle of attack: `degrees` at every speed when `knots` is 0, else
  // at `knots` of airspeed and growing as the square of knots / airspeed.
  void SetAttack(double degrees, double knots);
  // A radio station (radio.h) from the words of its declaration; false with a message.
  bool AddStation(const std::vector<std::string>& words, std::string* error);
  // Ticks for `ticks` without drawing the open gauges' frames, as a simulator whose panel windows
  // are hidden: the callbacks run as on every tick.
  void Fly(int ticks);

  // ---- sounds (sounds.cpp): what the modules play through the stand-in's sound device --------
  // A sound is named by its wave file's name without its folder, in any case; several sounds of
  // one name read as one (playing or looping when any of them is).
  struct SoundReading {
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;  // hundredths of a decibel
  };
  // How many sounds play now.
  int SoundsPlaying() const;
  // How many times the modules started a sound of that name so far (a start of one that already
  // plays does not count).
  uint64_t SoundStarts(const std::string& name) const;
  // False when no module holds a sound of that name.
  bool Sound(const std::string& name, SoundReading* reading) const;
  // Mixes everything the modules play from now on into a wave file (16-bit stereo, 22050 Hz),
  // finished by FinishSoundMix or when the host ends.
  bool MixSoundsInto(const std::string& nativePath, std::string* error);
  bool FinishSoundMix();
  // The sound device refuses to open, as on a machine without a sound card (default no).
  void SetSoundDeviceRefused(bool refused);
  // The host hooks' device for the module being called.
  int32_t OpenSoundDevice(uint32_t cooperativeLevel, void** device);

  // ---- gauges ------------------------------------------------------------------------------
  bool HasGauge(const std::string& name) const;
  // The names of the gauges of a loaded module, in its linkage's order.
  std::vector<std::string> GaugeNames(const std::string& module) const;
  // The child areas of the gauge's mouse table, in table order (an area's index is its place).
  bool MouseAreas(const std::string& gauge, std::vector<MouseArea>* areas, std::string* error);
  bool OpenGaugeByName(const std::string& name, std::string* error);
  bool CloseGaugeByName(const std::string& name, std::string* error);
  bool ReadElement(const std::string& gauge, int index, ElementReading* out, std::string* error);
  // The tooltip with its inserts formatted, in UTF-8.
  bool Tooltip(const std::string& gauge, const AreaRef& area, std::string* text,
               std::string* error);
  bool Click(const std::string& gauge, const AreaRef& area, MouseEvent event, std::string* error);
  // A button held for `ticks` ticks: the click, then at each tick one more call with the same
  // plain click flag to an area that asks for repeats, then the release.
  bool Hold(const std::string& gauge, const AreaRef& area, MouseEvent event, int ticks,
            std::string* error);
  // The element's image-flag word as it stands now; no callback runs.
  bool ElementFlags(const std::string& gauge, int index, uint32_t* flags, std::string* error);
  // What the last mouse function called answered; -1 before the first.
  int32_t LastClickResult() const;

  // ---- calls into modules (module_calls.cpp) ------------------------------------------------
  // Calls the handler a module published under `name` (a pointer variable, type 38) as
  // handler(a, b, c) on this thread; false when no module published a handler of that name.
  bool CallHandler(const std::string& name, int32_t a, int32_t b, int32_t c, std::string* error);
  // The value the state file of the last SaveFlight holds under `name` (the flight's path with
  // ".qv730msave" appended, 40-byte records); false with *found false when the file has no such
  // record, false with an error when there was no save or the file does not open.
  bool SavedValue(const std::string& name, double* value, bool* found, std::string* error);

  // ---- pictures (pictures.cpp): the bitmap of an open gauge's first drawing element -----------
  // Its PNG file (not in the Win32 build); a pixel as 0xRRGGBB, x and y in the bitmap's pixels;
  // how many times the last picture drew exactly this text (not on Win32).
  bool RenderPicture(const std::string& gauge, const std::string& nativePath, std::string* error);
  bool PicturePixel(const std::string& gauge, int x, int y, uint32_t* rgb, std::string* error);
  bool PictureTextCount(const std::string& gauge, const std::string& text, int* count,
                        std::string* error);
  // What a simulator may do to the bitmap behind the element's back, the handle and the size
  // staying: fill it with one colour (0xRRGGBB; a cleared bitmap, as after a device reset), or
  // with `recreate` put a new bitmap of that colour behind the same handle (a re-created window
  // or texture).
  bool ResetPicture(const std::string& gauge, bool recreate, uint32_t rgb, std::string* error);
  // What the drawing elements of every open gauge have had painted since the host began: the
  // pictures, and the bytes of the bitmaps they were painted on (4 a pixel). A picture kept
  // between frames (platform::KeptPicture) is copied whole onto its element's bitmap each time it
  // is painted, so for such pictures the bytes are what those copies move. Read on the thread
  // that ticks.
  struct PaintedPictures {
    uint64_t pictures = 0;
    uint64_t bytes = 0;
  };
  PaintedPictures Painted() const { return painted_; }

  // ---- module threads and the keyboard (timeline.cpp) ----------------------------------------
  // Returns once every module thread waits for time or an event (or has ended); false with a
  // message when that has not happened within 10 s.
  bool Settle(std::string* error);
  // Presses a key combination ("ctrl+shift+R") for the modules' keyboard hooks, on this thread.
  bool PressKeys(const std::string& combo, std::string* error);
  // A named event of the modules: 1 set, 0 reset, -1 when it does not exist.
  int EventState(const std::string& name) const;

  // ---- game controllers (joystick.cpp) -----------------------------------------------------
  // The controllers the modules find when they open their game controllers: add them before the
  // module loads; their state, unplugging and failures are set here.
  platform::ScriptedControllers& Controllers();

  // ---- module internals --------------------------------------------------------------------
  bool Probe(const std::string& module, const std::string& name, double* value, std::string* error);
  bool SetProbe(const std::string& module, const std::string& name, double value,
                std::string* error);

  // ---- services (called by modules through the tables) -------------------------------------
  struct Services;
  struct TrafficInterface;

 private:
  struct Callback {
    uint32_t kind;
    sdk::HostCallback fn;
    Module* owner;
  };

  // Core (host.cpp): the modules being called and the callbacks. CallingModule, like every
  // helper that reads the host's state, runs with the lock held.
  // Inline: a frame, a key event and a round of callbacks enter and leave modules many times a
  // tick.
  void Enter(Module* m) {
    std::lock_guard lock(mutex_);
    activeStack_.push_back(m);
  }
  void Leave(Module* m) {
    std::lock_guard lock(mutex_);
    LeaveLocked(m);
  }
  // Leave with the lock held. Calls end in the order they began, so the module is nearly always
  // the latest entered.
  void LeaveLocked(Module* m) {
    if (!activeStack_.empty() && activeStack_.back() == m) {
      activeStack_.pop_back();
      return;
    }
    LeaveOutOfOrder(m);
  }
  void LeaveOutOfOrder(Module* m);
  // With the lock held, in a round of calls into modules: leaves `inside` (when `entered`) and
  // enters `next`, the next one taking the last one's place on the stack when it is still there.
  void SwitchLocked(Module*& inside, bool& entered, Module* next) {
    if (entered && !activeStack_.empty() && activeStack_.back() == inside) {
      activeStack_.back() = next;
    } else {
      if (entered) LeaveLocked(inside);
      activeStack_.push_back(next);
    }
    inside = next;
    entered = true;
  }
  Module* CallingModule() const;
  void AddCallback(uint32_t kind, sdk::HostCallback fn);
  void RemoveCallback(uint32_t kind, sdk::HostCallback fn);
  std::vector<uint32_t> DropCallbacksOf(const Module* module);
  void CallCallbacks(uint32_t kind, uintptr_t a, uintptr_t b);
  void Log(const std::string& message) const;
  // Simulator folder (folder.cpp).
  void MakeTemporaryFolder();
  void RemoveTemporaryFolder();
  // Module loading (modules.cpp).
  Module* FindModule(const std::string& name) const;
  void DropLeftovers(Module* module);
  // Key events (keys.cpp): applied, logged, then broadcast to every handler. `from` names the
  // sender in the key log; null for the module being called.
  void Deliver(uint32_t id, uint32_t value, const char* from);
  // Panels (panels.cpp).
  sdk::GaugeHeader* FindGauge(const std::string& name, Module** owner) const;
  // FindGauge under the lock, with a message when there is no such gauge.
  sdk::GaugeHeader* LookUpGauge(const std::string& name, Module** owner, std::string* error) const;
  OpenGauge* FindOpen(const std::string& name);
  ElementBitmap* PictureOf(const std::string& gauge, std::string* error);
  void Frame(OpenGauge& gauge);
  // Probes (probes.cpp).
  bool CallProbe(const std::string& module, const std::string& name, double* value, int32_t write,
                 std::string* error);

  // The current host (Current), read by every service a module calls.
  static inline Host* current_ = nullptr;
  mutable HostLock mutex_;
  std::function<void(const std::string&)> log_;
  std::function<void(const std::string&)> keyLog_;

  std::string folder_;
  bool folderIsTemporary_ = false;
  bool keepFolder_ = false;
  std::vector<std::string> moduleDirs_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<Module*> activeStack_;  // module being called, innermost last
  int leftovers_ = 0;
  uint64_t totalTicks_ = 0;  // ticks moved since the start
  uint64_t waitedMs_ = 0;    // milliseconds waited since the start, beside the ticks
  std::vector<Callback> callbacks_;
  uint64_t callbacksVersion_ = 0;  // moves on whenever a callback is added or removed
  std::vector<std::unique_ptr<OpenGauge>> open_;

  // The services' own parts, one a file.
  std::unique_ptr<SimState> state_;
  std::unique_ptr<KeyState> keys_;
  std::unique_ptr<AircraftObject> aircraft_;
  std::unique_ptr<ServiceTables> services_;
  std::unique_ptr<BusySlots> busySlots_;
  std::unique_ptr<UserAircraft> userAircraft_;
  std::unique_ptr<WeatherRecord> weather_;
  std::unique_ptr<HostDataTable> hostData_;
  std::unique_ptr<PanelWindows> windows_;
  // The scenario's published variables (stand_ins.cpp), made on first use.
  struct StandIns;
  struct StandInsDeleter {
    void operator()(StandIns* standIns) const;
  };
  std::unique_ptr<StandIns, StandInsDeleter> standIns_;
  StandIns& standIns();
  // The traffic list (traffic.cpp), made on first use; and the pause.
  struct TrafficListDeleter {
    void operator()(TrafficList* list) const;
  };
  std::unique_ptr<TrafficList, TrafficListDeleter> traffic_;
  TrafficList& traffic();
  bool paused_ = false;
  bool kinematic_ = false;
  double kinematicRates_[2] = {};  // its roll and pitch rates, degrees per second
  std::unique_ptr<KinematicWorld> world_;
  std::unique_ptr<RadioStations> stations_;
  void TickOnce(bool drawFrames);
  // The game controllers (joystick.cpp), made on first use.
  struct ControllersDeleter {
    void operator()(platform::ScriptedControllers* set) const;
  };
  std::unique_ptr<platform::ScriptedControllers, ControllersDeleter> controllers_;
  int32_t lastClick_ = -1;       // the last mouse function's result
  PaintedPictures painted_;      // counted by Frame
  std::string lastSavedFlight_;  // the path of the last SaveFlight
  // The modules' sound device (sounds.cpp), made on first use.
  struct SoundBoard;
  struct SoundBoardDeleter {
    void operator()(SoundBoard* board) const;
  };
  mutable std::unique_ptr<SoundBoard, SoundBoardDeleter> sounds_;
  SoundBoard& sounds() const;
  // Releases the sounds a module left behind at unload; how many there were.
  int DropSoundsOf(const Module* module);
};

}  // namespace simhost
