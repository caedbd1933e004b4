# The shell layer, static library zuvex_shell (QML module Zuvex): start-up,
# routers, navigator, theme, locale holder, desktop window, focus kit,
# notification routing, widgets, screens and the player. It sits on the data
# and base layers, and it alone speaks Qt Quick and libmpv. A new screen's
# .h/.cpp go to ZUVEX_SHELL_SOURCES and its .qml to ZUVEX_SHELL_QML.
#
# One path a line, relative to src/app, sorted; a header and its .cpp both.
set(ZUVEX_SHELL_SOURCES
  frame/app_root.cpp
  frame/app_root.h
  frame/app_theme.cpp
  frame/app_theme.h
  frame/auth_router_state.cpp
  frame/auth_router_state.h
  frame/confirmation_sortie.cpp
  frame/confirmation_sortie.h
  frame/demarrage.cpp
  frame/demarrage.h
  frame/desktop_window.cpp
  frame/desktop_window.h
  frame/focus_key_machine.cpp
  frame/focus_key_machine.h
  frame/focus_node.cpp
  frame/focus_node.h
  frame/focus_policy.cpp
  frame/focus_policy.h
  frame/pointer_motion.cpp
  frame/pointer_motion.h
  frame/focus_traversal_group.cpp
  frame/focus_traversal_group.h
  frame/image_network_factory.cpp
  frame/image_network_factory.h
  frame/lecteurs_ouverts.cpp
  frame/lecteurs_ouverts.h
  frame/locale_provider.cpp
  frame/locale_provider.h
  frame/navigateur.cpp
  frame/navigateur.h
  frame/notification_router.cpp
  frame/notification_router.h
  frame/offre_mise_a_jour.cpp
  frame/offre_mise_a_jour.h
  frame/retour_plateforme.cpp
  frame/retour_plateforme.h
  frame/route_table.cpp
  frame/route_table.h
  frame/tv_router_state.cpp
  frame/tv_router_state.h

  screens/actor/acteur_screen.cpp
  screens/actor/acteur_screen.h
  screens/favorites/favorites_screen.cpp
  screens/favorites/favorites_screen.h
  screens/favorites/hidden_categories_screen.cpp
  screens/favorites/hidden_categories_screen.h

  screens/categories/categories_screen.cpp
  screens/categories/categories_screen.h
  screens/categories/poster_list_screen.cpp
  screens/categories/poster_list_screen.h
  screens/credentials/credentials_screen.cpp
  screens/credentials/credentials_screen.h

  screens/home/home_shell.cpp
  screens/home/home_shell.h

  screens/landing/landing_screen.cpp
  screens/landing/landing_screen.h
  screens/landing/rail_list_model.cpp
  screens/landing/rail_list_model.h

  screens/login/login_screen.cpp
  screens/login/login_screen.h

  screens/player/channel_guide_state.cpp
  screens/player/channel_guide_state.h
  player/decoder_probe.cpp
  player/decoder_probe.h
  screens/player/favorite_button_state.cpp
  screens/player/favorite_button_state.h
  player/mpv_player.cpp
  player/mpv_player.h
  player/mpv_video_item.cpp
  player/mpv_video_item.h
  screens/player/next_episode_countdown_state.cpp
  screens/player/next_episode_countdown_state.h
  screens/player/pip_service.cpp
  screens/player/pip_service.h
  screens/player/player_controls.cpp
  screens/player/player_controls.h
  player/player_engine.cpp
  player/player_engine.h
  player/player_factory.cpp
  player/player_factory.h
  screens/player/player_list_model.cpp
  screens/player/player_list_model.h
  screens/player/player_list_panel_state.cpp
  screens/player/player_list_panel_state.h
  screens/player/player_opening.cpp
  screens/player/player_opening.h
  player/player_queue.cpp
  player/player_queue.h
  player/stream_watchdog.cpp
  player/stream_watchdog.h
  player/track_choices.cpp
  player/track_choices.h
  screens/player/tv_player_screen_state.cpp
  screens/player/tv_player_screen_state.h
  player/video_controller.cpp
  player/video_controller.h

  screens/live/live_channels_screen.cpp
  screens/live/live_channels_screen.h

  screens/rating/rating_screen.cpp
  screens/rating/rating_screen.h

  screens/search/search_results_state.cpp
  screens/search/search_results_state.h
  screens/search/search_screen.cpp
  screens/search/search_screen.h

  screens/touch/movie_detail_screen.cpp
  screens/touch/movie_detail_screen.h
  screens/touch/series_detail_screen.cpp
  screens/touch/series_detail_screen.h
  screens/touch/touch_page_state.cpp
  screens/touch/touch_page_state.h

  screens/tv/catalogue_lists.cpp
  screens/tv/catalogue_lists.h
  screens/tv/connect_tv_screen.cpp
  screens/tv/connect_tv_screen.h
  screens/tv/live_list_models.cpp
  screens/tv/live_list_models.h
  screens/tv/poster_list_model.cpp
  screens/tv/poster_list_model.h
  screens/tv/qr_scanner.cpp
  screens/tv/qr_scanner.h
  screens/tv/tv_catalogue_screen.cpp
  screens/tv/tv_catalogue_screen.h
  screens/tv/tv_favorites_screen.cpp
  screens/tv/tv_favorites_screen.h
  screens/tv/tv_hidden_categories_screen.cpp
  screens/tv/tv_hidden_categories_screen.h
  screens/tv/tv_home_screen.cpp
  screens/tv/tv_home_screen.h
  screens/tv/tv_language_screen.cpp
  screens/tv/tv_language_screen.h
  screens/tv/tv_live_screen.cpp
  screens/tv/tv_live_screen.h
  screens/tv/tv_movie_detail_screen.cpp
  screens/tv/tv_movie_detail_screen.h
  screens/tv/tv_pairing_screen.cpp
  screens/tv/tv_pairing_screen.h
  screens/tv/tv_section_placeholder.cpp
  screens/tv/tv_section_placeholder.h
  screens/tv/tv_series_detail_screen.cpp
  screens/tv/tv_series_detail_screen.h
  screens/tv/tv_settings_screen.cpp
  screens/tv/tv_settings_screen.h
  screens/tv/tv_welcome_content.cpp
  screens/tv/tv_welcome_content.h

  widgets/app_veil_style.cpp
  widgets/app_veil_style.h
  widgets/apps_page_state.cpp
  widgets/apps_page_state.h
  widgets/carte_section_state.cpp
  widgets/carte_section_state.h
  widgets/catalog_search_field_state.cpp
  widgets/catalog_search_field_state.h
  widgets/category_grid_card_state.cpp
  widgets/category_grid_card_state.h
  widgets/fiche_parts.cpp
  widgets/fiche_parts.h
  widgets/message_bar_state.cpp
  widgets/message_bar_state.h
  widgets/qr_code_item.cpp
  widgets/qr_code_item.h
  widgets/share_sheet.cpp
  widgets/share_sheet.h
  widgets/store_opener.cpp
  widgets/store_opener.h
  widgets/subscription_card_state.cpp
  widgets/subscription_card_state.h
  widgets/tv_focusable_state.cpp
  widgets/tv_focusable_state.h
  widgets/tv_menu_rangement.cpp
  widgets/tv_menu_rangement.h
  widgets/tv_onglet_retour.cpp
  widgets/tv_onglet_retour.h
)

# Views (QML files of the module Zuvex, reached as qrc:/Zuvex/<path>).
set(ZUVEX_SHELL_QML
  frame/AuthRouter.qml
  widgets/DesktopScrollBar.qml
  frame/DialogueMiseAJour.qml
  frame/EcranLancement.qml
  widgets/IndicateurChargement.qml
  frame/MyApp.qml
  frame/NavigateurPile.qml
  frame/TVRouter.qml

  screens/actor/ActeurScreen.qml

  screens/categories/CategoriesScreen.qml
  screens/categories/HideCategorySheet.qml
  screens/categories/LiveCategoriesScreen.qml
  screens/categories/MoviesCategoriesScreen.qml
  screens/categories/MoviesListScreen.qml
  screens/categories/PosterListScreen.qml
  screens/categories/RoundIconButton.qml
  screens/categories/SeriesCategoriesScreen.qml
  screens/categories/SeriesListScreen.qml

  screens/credentials/CredentialsScreen.qml

  screens/favorites/FavoritesScreen.qml
  screens/favorites/HiddenCategoriesScreen.qml

  screens/home/HomeShell.qml
  screens/home/SettingsScreen.qml

  screens/landing/ContentRail.qml
  screens/landing/LandingScreen.qml

  screens/login/LoginScreen.qml

  screens/player/ChannelGuideScreen.qml
  screens/player/FavoriteButton.qml
  screens/player/FormatPill.qml
  screens/player/NextEpisodeCountdown.qml
  screens/player/PlayPauseButton.qml
  screens/player/PlayerBackButton.qml
  screens/player/PlayerFreezeOverlay.qml
  screens/player/PlayerGlassPanel.qml
  screens/player/PlayerIcon.qml
  screens/player/player_icon_paths.js
  screens/player/PlayerListPanel.qml
  screens/player/PlayerRoundButton.qml
  screens/player/PlayerRoute.qml
  screens/player/PlayerWaitingCard.qml
  screens/player/RatioVideo.qml
  screens/player/ReloadButton.qml
  screens/player/TracksButton.qml
  screens/player/TracksDialog.qml
  screens/player/TvPlayerScreen.qml
  screens/player/PlayerSlider.qml
  screens/player/VolumeBar.qml
  screens/player/ZapBanner.qml

  screens/live/CaseRangeable.qml
  screens/live/ChannelGridCard.qml
  screens/live/LiveChannelsScreen.qml

  screens/rating/RatingScreen.qml

  screens/search/LiveSearchResults.qml
  screens/search/MovieSearchResults.qml
  screens/search/PosterSearchResults.qml
  screens/search/SearchNoResults.qml
  screens/search/SearchScreen.qml
  screens/search/SearchTypeHint.qml
  screens/search/SeriesSearchResults.qml

  screens/touch/DetailChips.qml
  screens/touch/MovieDetailScreen.qml
  screens/touch/SeriesDetailScreen.qml
  screens/touch/TouchDetailPage.qml

  screens/tv/ConnectTVScreen.qml
  screens/tv/PileOnglet.qml
  screens/tv/QrScannerPage.qml
  screens/tv/TVPairingScreen.qml
  screens/tv/TvFavoritesScreen.qml
  screens/tv/TvHiddenCategoriesScreen.qml
  screens/tv/TvHomeScreen.qml
  screens/tv/TvLanguageScreen.qml
  screens/tv/TvLiveScreen.qml
  screens/tv/TvCatalogueContent.qml
  screens/tv/TvMovieDetailScreen.qml
  screens/tv/TvMoviesScreen.qml
  screens/tv/TvSectionContent.qml
  screens/tv/TvSectionPlaceholder.qml
  screens/tv/TvSeriesDetailScreen.qml
  screens/tv/TvSeriesScreen.qml
  screens/tv/TvSettingsScreen.qml
  screens/tv/TvWelcomeContent.qml

  widgets/AppBackground.qml
  widgets/AppBackgroundScaffold.qml
  widgets/AppsButton.qml
  widgets/AppsPage.qml
  widgets/BrandLogo.qml
  widgets/BrandTitle.qml
  widgets/CarteSection.qml
  widgets/CarteStores.qml
  widgets/CatalogSearchField.qml
  widgets/CatalogSortButton.qml
  widgets/ChannelTile.qml
  widgets/CategoryGridCard.qml
  widgets/ClavierTv.qml
  widgets/ConfirmationSortie.qml
  widgets/DialogueSortie.qml
  widgets/FicheActionButton.qml
  widgets/FocusGlow.qml
  widgets/FocusRoom.qml
  widgets/FondFiche.qml
  widgets/LanguageSelector.qml
  widgets/MessageBar.qml
  widgets/PastilleFiche.qml
  widgets/PathIcon.qml
  widgets/path_icon_paths.js
  widgets/PosterCard.qml
  widgets/RaccourcisFenetre.qml
  widgets/RangeeActeurs.qml
  widgets/RoundedClip.qml
  widgets/SearchBarWidget.qml
  widgets/SearchTextField.qml
  widgets/SubscriptionCard.qml
  widgets/SuggestionsRecherche.qml
  widgets/TouchActionButton.qml
  widgets/TvBackHeader.qml
  widgets/TvButton.qml
  widgets/TvChannelTile.qml
  widgets/TvFocusable.qml
  widgets/TvGridCell.qml
  widgets/TvHideCategorySheet.qml
  widgets/TvHint.qml
  widgets/TitreSectionFiche.qml
  widgets/TouchTopBar.qml
  widgets/TvIcon.qml
  widgets/tv_icon_paths.js
  widgets/TvMenuRangement.qml
  widgets/TvPosterTile.qml
  widgets/TvTabsRow.qml
)

# Pictures and compiled shaders the views load.
set(ZUVEX_SHELL_RESOURCES
  assets/apps/button.png
  assets/apps/button_en.png
  assets/apps/music.png
  assets/apps/notes.png
  assets/apps/pdf.png
  assets/apps/photos.png
  assets/apps/radio.png
  assets/apps/recorder.png
  assets/apps/scanner.png
  assets/apps/weather.png

  assets/icon/icon.png

  assets/images/background-iptv.png
  assets/images/badge_appstore.png
  assets/images/badge_googleplay.png

  assets/shaders/glass_blur.frag.qsb
  assets/shaders/rounded_clip.frag.qsb

  assets/splash/splash.png
  assets/splash/splash_tv.jpg
)
