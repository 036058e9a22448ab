// The FIR kernel a process designs for a payload its dialog accepted, made with the process's
// own normalisation, its conversion into a design request and the design front end. The taps
// and show commands share it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "design/fir_kernel.h"
#include "plugin_loader.h"

enum { PAYLOAD_NOT_DESIGNABLE = -1000 };

// Whether the process's descriptor makes a FIR design request.
bool IsFirProcess(const std::string& process);
// The FIR processes by name, in menu order: "parametric and graphic".
std::string FirProcessNames();

// Designs the kernel of `process` for `payload` on a sound of `rate` and `channels`, with no
// progress shown. 0 and a kernel that the caller releases with ReleaseKernel; the design's code
// otherwise; PAYLOAD_NOT_DESIGNABLE when the payload is not of the process's size.
int32_t DesignForPayload(const std::string& process, const std::vector<uint8_t>& payload, uint32_t rate,
                         int32_t channels, FirKernel** kernel);

// The plug-in's text for a refused design, as its process would show it.
std::string DesignRefusalText(const PluginLibrary& plugin, int32_t code);
