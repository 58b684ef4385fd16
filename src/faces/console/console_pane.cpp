#include "console/console_pane.h"

#include "console/address.h"
#include "console/console_nav.h"
#include "console/console_page.h"
#include "console/console_scheme.h"
#include "console/console_script.h"
#include "console/console_url.h"
#include "console/load_failure.h"
#include "core/host_events.h"
#include "errors/errors.h"

#include <QPalette>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>

namespace harlune {

namespace {

// Refused moves remembered at once: a page that keeps trying has its error pages told apart by
// the latest ones.
constexpr std::size_t kMostRefused = 8;
// A console page refused its moves is taken back this often a minute, then it has failed.
constexpr std::size_t kRecoveriesPerMinute = 3;

QWebEngineScript console_page_script(const QUrl& base) {
    QWebEngineScript script;
    script.setName(QStringLiteral("harlune-console"));
    script.setSourceCode(console_script(base));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

LoadErrorDomain domain_of(QWebEngineLoadingInfo::ErrorDomain domain) {
    switch (domain) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return LoadErrorDomain::None;
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return LoadErrorDomain::Internal;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return LoadErrorDomain::Connection;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return LoadErrorDomain::Certificate;
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return LoadErrorDomain::Http;
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return LoadErrorDomain::Ftp;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return LoadErrorDomain::Dns;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return LoadErrorDomain::HttpStatus;
    }
    return LoadErrorDomain::None;
}

FinishedLoad finished_load(const QWebEngineLoadingInfo& info) {
    return {info.status() == QWebEngineLoadingInfo::LoadFailedStatus, domain_of(info.errorDomain()),
            info.errorCode(), info.errorString(), info.isErrorPage()};
}

} // namespace

ConsolePane::ConsolePane(QWidget* main_window, QWebEngineProfile* profile,
                         Guarded<SharedRecord>& shared, HostEvents& events, QObject* parent)
    : QObject(parent), main_window_(main_window), profile_(profile), shared_(shared),
      events_(events), recoveries_(kRecoveriesPerMinute, std::chrono::minutes(1)) {}

ConsolePane::~ConsolePane() {
    // The page must go before the profile it was made on.
    delete view_.data();
}

std::optional<QString> ConsolePane::create(const QString& base_text, const QUrl& base,
                                           const QUrl& address, const QRect& rect) {
    if (main_window_.isNull()) {
        return QStringLiteral("the window is closed");
    }
    auto* view = new QWebEngineView(main_window_.data());
    view->setObjectName(QStringLiteral("console"));
    auto* page = new ConsolePage(profile_, base, view);
    page->send_new_windows_outside();
    page->scripts().insert(console_page_script(base));
    page->scripts().insert(console_scheme_page_script(base, scheme_));
    // Until the console paints, the pane shows the window's paper, not a white frame.
    page->setBackgroundColor(main_window_->palette().color(QPalette::Window));
    view->setPage(page);
    base_ = base;
    last_good_.clear();
    refused_.clear();
    cancelled_ = false;
    report_loads(*view);
    view->setGeometry(rect);
    view_ = view;
    view->setUrl(address);
    shared_.with([&base_text](SharedRecord& record) { record.console_base = base_text; });
    return std::nullopt;
}

std::optional<QString> ConsolePane::preload(const QString& base_text, const QUrl& base,
                                            const QUrl& address, const QRect& rect) {
    held_ = Held{address, std::nullopt};
    if (auto failure = create(base_text, base, address, rect)) {
        held_.reset();
        return failure;
    }
    // Kept hidden even when the window shows: only the page's show brings it out.
    view_->hide();
    return std::nullopt;
}

ConsolePane::Claim ConsolePane::claim(const std::optional<QUrl>& address) {
    if (!held_) {
        return {address, true};
    }
    const Held held = std::move(*held_);
    held_.reset();
    // A show that wants another page has no use for the one made ahead, nor for its failure.
    if (address && *address != held.address) {
        return {address, true};
    }
    if (held.failure) {
        QTimer::singleShot(0, this, [events = &events_, failure = *held.failure] {
            emit events->consoleFailed(failure);
        });
        return {std::nullopt, false};
    }
    // A token reached unseen is never told: the page opens again, in sight. Anywhere else, such
    // as the sign-in the console sent it to, the pane stays and is told as it is.
    const auto where = console_nav_path(base_, view_->page()->url());
    if (where && hands_over_token(*where)) {
        return {held.address, true};
    }
    // Told after the show's answer, as the loads of a pane made by a show are.
    QTimer::singleShot(0, this, [this] {
        if (loading_) {
            emit events_.consoleLoading(true);
        } else {
            emit events_.consoleLoading(false);
            report_where();
        }
    });
    return {std::nullopt, true};
}

void ConsolePane::tell(const std::function<void()>& report) {
    if (!held_) {
        report();
    }
}

void ConsolePane::report_where() {
    if (!exists()) {
        return;
    }
    const QUrl address = view_->page()->url();
    // Only a console document tells where the pane is: an error page carries the address that
    // failed, which the console never showed.
    if (!kept_address(address) ||
        std::find(refused_.begin(), refused_.end(), address) != refused_.end()) {
        return;
    }
    tell([&] { report_console_nav(base_, address, events_); });
}

void ConsolePane::report_loads(QWebEngineView& view) {
    QWebEnginePage* page = view.page();
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        refused_.clear();
        loading_ = true;
        tell([this] { emit events_.consoleLoading(true); });
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        loading_ = false;
        tell([this] { emit events_.consoleLoading(false); });
        if (ok) {
            report_where();
        }
    });
    // A move in place changes the title without a load. The page's address is known here at
    // once, on the UI thread, so nothing has to wait for it.
    connect(page, &QWebEnginePage::titleChanged, this, &ConsolePane::report_where);
    connect(page, &QWebEnginePage::loadingChanged, this, &ConsolePane::on_load_ended);
    if (auto* console_page = qobject_cast<ConsolePage*>(page)) {
        connect(console_page, &ConsolePage::topMoveCancelled, this, [this] { cancelled_ = true; });
    }
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &ConsolePane::on_renderer_ended);
}

// The engine's own error page is never shown to the person: the pane goes away, and the page
// says why with Try again. A load refused by the views' rules takes the pane back to the console
// page it showed.
void ConsolePane::on_load_ended(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        return;
    }
    const FinishedLoad load = finished_load(info);
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !info.isErrorPage()) {
        last_good_ = kept_address(info.url()) ? info.url() : QUrl();
        cancelled_ = false;
        return;
    }
    if (refused_by_rule(load)) {
        recover();
    } else if ((cut_short(load) || info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) &&
               cancelled_ && view_->page()->history()->count() == 0) {
        // Its first page was cancelled on its way (a redirect refused stops the load): the pane
        // has nothing to show.
        recover();
    } else if (const auto failure = load_failure_text(load)) {
        fail(*failure);
    }
}

void ConsolePane::recover() {
    if (!last_good_.isEmpty() && recoveries_.take(RateBudget::Clock::now())) {
        QWebEnginePage* page = view_->page();
        if (page->history()->canGoBack()) {
            page->triggerAction(QWebEnginePage::Back);
        } else {
            view_->setUrl(last_good_);
        }
        return;
    }
    fail(error_text(ErrorKind::Refused,
                    QStringLiteral("the console page went to an address outside the console")));
}

void ConsolePane::on_renderer_ended(QWebEnginePage::RenderProcessTerminationStatus status) {
    // The engine ends a renderer on its own only when the page goes.
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    // Logged as the failure's text is made.
    const QString failure = error_text(
        ErrorKind::Unknown, QStringLiteral("the console page stopped: its renderer ended"));
    if (held_) {
        fail(failure);
        return;
    }
    // A pane without its renderer shows nothing: the next show makes a new one.
    close_pane();
    emit events_.consoleFailed(failure);
}

void ConsolePane::fail(const QString& failure) {
    hide();
    if (held_) {
        held_->failure = failure;
    } else {
        emit events_.consoleFailed(failure);
    }
}

void ConsolePane::note_refused(const QUrl& address) {
    if (!kept_address(address)) {
        return;
    }
    if (refused_.size() == kMostRefused) {
        refused_.pop_front();
    }
    refused_.push_back(address);
}

void ConsolePane::navigate(const QUrl& address) {
    if (exists()) {
        view_->setUrl(address);
    }
}

void ConsolePane::place(const QRect& rect) {
    if (exists()) {
        view_->setGeometry(rect);
    }
}

void ConsolePane::show() {
    if (exists()) {
        view_->show();
        view_->raise();
    }
}

void ConsolePane::hide() {
    if (exists()) {
        view_->hide();
    }
}

void ConsolePane::close_pane() {
    held_.reset();
    if (exists()) {
        view_->page()->disconnect(this);
        view_->hide();
        view_->deleteLater();
        view_.clear();
    }
    shared_.with([](SharedRecord& record) { record.console_base.reset(); });
}

void ConsolePane::keep_on_top() {
    if (exists()) {
        view_->raise();
    }
}

} // namespace harlune
