// Decodes arbitrary bytes as the helper's envelope. Decoding may reject them, but never crash;
// whatever it accepts must encode, and decode again to the same value: compared through the
// encoding, which writes every number so that it reads back exactly and orders keys fixedly.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DormiscopeCore/report/HelperProtocol.h"

using DormiscopeCore::LogReport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    LogReport::Envelope envelope;
    try {
        envelope = LogReport::Envelope::decode(json);
    } catch (const LogReport::DecodingError&) {
        return 0;
    }
    const auto encoded = envelope.encode();
    if (LogReport::Envelope::decode(encoded).encode() != encoded) std::abort();
    return 0;
}
