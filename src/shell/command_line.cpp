/*
 * Turns the parameter list into a map of lower-cased switch names to values plus a list of
 * documents, then derives the start-up settings from that map and the platform's folders.
 * ParseCommandLine runs first; ApplyCommandLine reads the result only through Has and Value, which
 * lower-case the asked name too, so lookups ignore case on both sides.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "shell/string_lists.h"

namespace plinthora {
namespace {

constexpr int kToolFolderString = 1377;
constexpr int kPreferencesFileString = 1378;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A lone "-" is not a switch; it is treated as a plain parameter.
bool IsSwitch(const std::string& parameter) { return parameter.size() > 1 && parameter.front() == '-'; }

// Switches whose value is theirs alone and never a document.
bool ConsumesValue(const std::string& name) { return name == "t" || name == "pref" || name == "f"; }

std::string InFolder(const std::string& folder, std::string_view name) {
  // Without a folder the bare name is returned as a relative path.
  if (folder.empty()) return std::string(name);
  std::filesystem::path path(folder);
  path /= std::string(name);
  return path.string();
}

}  // namespace

bool CommandLine::Has(const std::string& name) const { return switches.contains(Lower(name)); }

std::optional<std::string> CommandLine::Value(const std::string& name) const {
  auto it = switches.find(Lower(name));
  // A switch given no value is seen by Has but reads as none here.
  if (it == switches.end() || it->second == kSwitchWithoutValue) return std::nullopt;
  return it->second;
}

CommandLine ParseCommandLine(std::span<const std::string> parameters) {
  CommandLine line;
  std::string pending;
  for (const std::string& parameter : parameters) {
    if (IsSwitch(parameter)) {
      // "-T" and "-t" both record "t". A repeated switch overwrites its earlier entry.
      pending = Lower(parameter.substr(1));
      line.switches[pending] = kSwitchWithoutValue;
      continue;
    }
    // "-ma a.zyl" records "a.zyl" under "ma" and also opens it, while "-t dir" only records "dir".
    if (!pending.empty()) {
      line.switches[pending] = parameter;
      const bool consumed = ConsumesValue(pending);
      // Only the first plain parameter after a switch becomes its value.
      pending.clear();
      if (consumed) continue;
    }
    line.documents.push_back(parameter);
  }
  return line;
}

StartupSettings ApplyCommandLine(const CommandLine& commandLine, const StartupEnvironment& environment) {
  StartupSettings settings;
  settings.preferencesPath = InFolder(environment.preferencesFolder, StringById(kPreferencesFileString));
  // A data folder, when given, is preferred over the executable's folder.
  settings.toolFolder = environment.dataFolder.empty()
                            ? InFolder(environment.executableFolder, StringById(kToolFolderString))
                            : (std::filesystem::path(environment.dataFolder) / "plinthora" / "tools").string();
  if (auto pref = commandLine.Value("pref")) {
    std::filesystem::path path(*pref);
    // With no working folder a relative value stays relative. lexically_normal then folds "." and
    // ".." parts.
    if (path.is_relative() && !environment.workingFolder.empty()) path = std::filesystem::path(environment.workingFolder) / path;
    settings.preferencesPath = path.lexically_normal().string();
  }
  // The tools value is used as given, not normalized.
  if (auto tools = commandLine.Value("t")) settings.toolFolder = *tools;
  if (auto folder = commandLine.Value("f")) settings.initialFolder = *folder;
  // Has is true even when the switch was given a value.
  settings.mainWindowMaximized = commandLine.Has("ma");
  settings.documentWindowsMaximized = commandLine.Has("md");
  settings.documents = commandLine.documents;
  return settings;
}

}  // namespace plinthora
