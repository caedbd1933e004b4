# The base layer, static library zuvex_base (QML module Zuvex.Base): the
# utilities, the records and their JSON reading, the message catalogue, and
# the infrastructure of core/ (errors, preferences, database worker,
# statements, HTTP client, method channel, configuration, platform summary,
# bounded waits). Qt Core, Network and Qml level only: no Qt Gui, no Qt Quick,
# no libmpv. It includes nothing from the layers above it.
#
# One path a line, relative to src/app, sorted; a header and its .cpp both.
# The message catalogue's generated files are added by l10n/catalogue.cmake.
set(ZUVEX_BASE_SOURCES
  core/app_config.cpp
  core/app_config.h
  core/attente_bornee.cpp
  core/attente_bornee.h
  core/database_worker.cpp
  core/database_worker.h
  core/errors.h
  core/heap_tuning.cpp
  core/heap_tuning.h
  core/veille_blocages.cpp
  core/veille_blocages.h
  core/http_client.cpp
  core/http_client.h
  core/log_format.cpp
  core/log_format.h
  core/method_channel.cpp
  core/method_channel.h
  core/nom_chaine.cpp
  core/nom_chaine.h
  core/platform_info.cpp
  core/platform_info.h
  core/preferences.cpp
  core/preferences.h
  core/sql_statement.cpp
  core/sql_statement.h
  core/timer_clock.cpp
  core/timer_clock.h

  l10n/app_localizations.cpp
  l10n/l10n.cpp
  l10n/locale_code.cpp
  l10n/locale_code.h
  l10n/plural_rules.cpp
  l10n/plural_rules.h

  models/account.cpp
  models/account.h
  models/iptv_models.cpp
  models/iptv_models.h
  models/json_document.cpp
  models/json_document.h
  models/json_fields.h
  models/media_track.h
  models/store_links.cpp
  models/store_links.h

  utils/apercus_dossiers.cpp
  utils/apercus_dossiers.h
  utils/async_mutex.h
  utils/device_type.cpp
  utils/device_type.h
  utils/espaces.h
  utils/fiche_affiches.cpp
  utils/fiche_affiches.h
  utils/guide_text.cpp
  utils/guide_text.h
  utils/image_legere.cpp
  utils/image_legere.h
  utils/json_writer.cpp
  utils/json_writer.h
  utils/m3u_xtream.cpp
  utils/m3u_xtream.h
  utils/message_erreur.cpp
  utils/message_erreur.h
  utils/run_detached.h
  utils/search_utils.cpp
  utils/search_utils.h
  utils/single_flight.h
  utils/texte_reseau.cpp
  utils/texte_reseau.h
)
