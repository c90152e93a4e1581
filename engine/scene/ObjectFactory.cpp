/*
 * Keeps the scene's list of pools and releases them together, and holds the logging that the
 * ObjectFactory template calls. Reserve enters a pool through Register, and ReleaseAll later walks
 * that list once at the scene's end.
 */
#include "engine/scene/ObjectFactory.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"

namespace kovolib {

FactoryRegistry& FactoryRegistry::Instance() {
    static FactoryRegistry registry;
    return registry;
}

void FactoryRegistry::Register(FactoryBase* pool) {
    // A pool released on its own and then reserved again comes here while still listed; a second
    // entry would run its release hook twice.
    if (!pool || std::find(pools_.begin(), pools_.end(), pool) != pools_.end()) return;
    pools_.push_back(pool);
}

void FactoryRegistry::ReleaseAll() {
    // A release hook neither reserves nor creates, but index the list so that one that did cannot invalidate
    // the walk.
    for (size_t i = 0; i < pools_.size(); ++i) pools_[i]->Release();
    // Each Release has cleared its pool's reserved mark, so the next scene's Reserve registers it
    // again, in that scene's order.
    pools_.clear();
}

namespace detail {

std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    // The demangled name is a malloc buffer owned by the caller, already copied into result; after
    // a failure it is null, which free accepts.
    std::free(name);
    return result;
}

void ReportReserveAgain(const std::type_info& type, uint32_t live) {
    ReportError("Error", "Reserve worning");
    if (live != 0)
        SystemLog::Instance().Printf("###Error::ObjectFactory::Reserve %s still has %u live objects, kept as it is",
                                     ClassName(type).c_str(), live);
}

void LogCapacityRefused(const std::type_info& type, uint32_t count) {
    SystemLog::Instance().Printf("###Error::ObjectFactory::Reserve %s capacity %u above %u refused",
                                 ClassName(type).c_str(), count, kMaxPoolCapacity);
}

void LogForeignFree(const std::type_info& type, const void* object) {
    SystemLog::Instance().Printf("###Error::ObjectFactory::Free %s object %p not handed out by this pool",
                                 ClassName(type).c_str(), object);
}

void LogHeapRefused(const std::type_info& type, uint32_t count) {
    SystemLog::Instance().Printf("###Error::ObjectFactory::Reserve %s no heap block for %u objects",
                                 ClassName(type).c_str(), count);
}

}  // namespace detail
}  // namespace kovolib
