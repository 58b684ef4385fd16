#include "console/console_request_guard.h"

#include "console/navigation_policy.h"

namespace harlune {

namespace {

bool started_by_engine(QWebEngineUrlRequestInfo::NavigationType type) {
    return type == QWebEngineUrlRequestInfo::NavigationTypeTyped ||
           type == QWebEngineUrlRequestInfo::NavigationTypeBackForward ||
           type == QWebEngineUrlRequestInfo::NavigationTypeReload;
}

} // namespace

bool console_request_allowed(const QUrl& target, bool frame) {
    static const char* const kSubresourceSchemes[] = {"ws", "wss", "data", "blob"};
    if (frame_navigation_allowed(target) && target.scheme() != QLatin1String("about")) {
        return true;
    }
    if (frame) {
        return false;
    }
    for (const char* scheme : kSubresourceSchemes) {
        if (target.scheme() == QLatin1String(scheme)) {
            return true;
        }
    }
    return false;
}

void ConsoleRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool top = type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    const bool frame = top || type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    if (!console_request_allowed(info.requestUrl(), frame)) {
        info.block(true);
        return;
    }
    // The engine names the view's shown address as the first party of its requests.
    if (top &&
        !top_navigation_allowed(info.firstPartyUrl(),
                                {info.initiator(), started_by_engine(info.navigationType())})) {
        info.block(true);
        emit topMoveRefused(info.requestUrl());
    }
}

} // namespace harlune
