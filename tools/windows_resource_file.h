// A module's resources as a Windows .res file: the standard 32-bit resource file, one
// RESOURCEHEADER and its bytes for each (type, name, language), in the order the
// EnumResource* calls give; and as a resource script of raw data files, which windres
// compiles into the object the Windows link takes. Either way the program finds on
// Windows the very bytes our platform's loaders read from its table.
// What must hold: every entry starts on a 32-bit boundary and the file opens with the
// empty entry that marks a 32-bit .res; the bytes of every resource are copied as
// they are, but for the manifest's processorArchitecture, which names the target.
#pragma once

#include "windows.h"

#include <cstdint>
#include <string>
#include <vector>

struct WindowsResource {
    WORD type;
    WORD name;
    WORD language;
    std::string bytes;
};

// Every resource of the module in enumeration order, with its bytes. `architecture`
// replaces the manifest's processorArchitecture values ("amd64" for x86_64); empty
// keeps them.
std::vector<WindowsResource> windowsResources(HMODULE module, const std::string& architecture);

// The .res file of those resources.
std::vector<std::uint8_t> windowsResourceFile(const std::vector<WindowsResource>& resources);

// The same resources as a resource script for windres, each as a resource of its own
// number and language read raw from `dataFolder/<type>-<name>-<language>.bin`: windres
// compiles such a script without re-reading the data, and it cannot read some of these
// resources back from a .res (the toolbar layout). Returns the script; the caller
// writes the data files named here.
std::string windowsResourceScript(const std::vector<WindowsResource>& resources, const std::string& dataFolder);
std::string windowsResourceDataName(const WindowsResource& resource);
