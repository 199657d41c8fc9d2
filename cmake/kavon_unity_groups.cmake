# Written by tools/unity-groups.py: the unity groups of each folder
# (cmake/kavon.cmake, KAVON_UNITY), one string a group, its sources
# relative to the folder. A source named in none compiles alone.
set(KAVON_UNITY_GROUPS_access
  "outside_secret.cpp password_hash.cpp right_keys.cpp rights_catalogue.cpp sodium_calls.cpp user_repository.cpp user_rights.cpp"
)
set(KAVON_UNITY_GROUPS_admin
  "admin_forms.cpp admin_usage.cpp backup_form.cpp base_copy_form.cpp base_copy_rules.cpp base_group_picker.cpp carbar_control_form.cpp carbar_form.cpp"
  "company_collection_form.cpp company_collections.cpp company_form.cpp company_register.cpp personal_settings_form.cpp personal_settings_rules.cpp rights_ticks.cpp session_forms.cpp"
  "session_switch.cpp system_info_form.cpp system_info_rules.cpp update_database_form.cpp user_rules.cpp"
)
set(KAVON_UNITY_GROUPS_app
  "dialogs/file_pickers.cpp dialogs/help_system.cpp gridtools/contact_lists.cpp gridtools/grid_chart.cpp gridtools/grid_search.cpp gridtools/grid_tools.cpp gridtools/search_dialogs.cpp kavon_app.cpp"
  "login/login_service.cpp login/pass_word.cpp login/server_file.cpp mainwindow/background.cpp mainwindow/key_panels.cpp mainwindow/lock_keys.cpp mainwindow/main_kavon.cpp"
  "mainwindow/menu_state.cpp mainwindow/menu_tree.cpp mainwindow/screen_openers.cpp mainwindow/shell_forms.cpp mainwindow/toolbar_commands.cpp printing/export_command.cpp printing/print_command.cpp printing/print_dispatch.cpp"
  "printing/tittle_report_form.cpp printing/xlsx_calls.cpp startup.cpp timers/main_timers.cpp"
)
set(KAVON_UNITY_GROUPS_assets
  "asset_accounts.cpp asset_card.cpp asset_card_form.cpp asset_carry.cpp asset_exchange_forms.cpp asset_finalise.cpp asset_label_change.cpp asset_log.cpp"
  "asset_card_lists.cpp asset_exchange.cpp asset_setup.cpp asset_sums.cpp assets_forms.cpp assets_usage.cpp books/asset_books.cpp books/asset_report_tree.cpp"
  "books/asset_book.cpp books/card_source.cpp books/label_sheet.cpp depreciation/account_depreciation_screen.cpp depreciation/depreciation_accounts.cpp depreciation/depreciation_run.cpp depreciation/depreciation_run_form.cpp"
  "books/asset_book_layouts.cpp books/stocktake.cpp depreciation/numbered_record_form.cpp depreciation/numbered_records.cpp depreciation/production_form.cpp depreciation/production_records.cpp depreciation/repair_form.cpp depreciation/repair_records.cpp"
  "books/card_filters.cpp depreciation/voucher_form.cpp depreciation/voucher_lines.cpp reports/asset_report_rows.cpp"
  "books/depreciation_book.cpp depreciation/voucher_posting.cpp"
)
set(KAVON_UNITY_GROUPS_centres
  "centre_form.cpp centre_register.cpp centre_setup.cpp centres_forms.cpp centres_usage.cpp code_change.cpp code_tools.cpp collection_form.cpp"
  "centre_kind.cpp collections.cpp shared_list.cpp"
)
set(KAVON_UNITY_GROUPS_contracts
  "contract_admin.cpp contract_admin_forms.cpp contract_carry.cpp contract_collections.cpp contract_criteria.cpp contract_form.cpp contract_form_layout.cpp contract_form_search.cpp"
  "contract_line_math.cpp contract_log.cpp contract_register.cpp contract_setup_form.cpp contracts_forms.cpp film/film_analysis_reports.cpp film/film_book.cpp film/film_book_screen.cpp"
  "contract_views.cpp contracts_usage.cpp film/film_contract_form.cpp film/film_contract_register.cpp film/film_control.cpp film/film_ledger.cpp film/film_money_reports.cpp registers/film_archive.cpp"
  "film/film_control_forms.cpp registers/film_deliveries.cpp registers/film_entries.cpp registers/film_festivals_in.cpp registers/film_festivals_out.cpp registers/film_films.cpp registers/film_register_common.cpp registers/film_sales.cpp"
  "registers/film_card_print.cpp reports/contract_analysis_reports.cpp reports/contract_money_reports.cpp reports/contract_report_tree.cpp reports/contract_reports.cpp reports/contract_sale_reports.cpp reports/contract_schedule_reports.cpp"
  "reports/contract_book.cpp reports/contract_status_details.cpp"
)
set(KAVON_UNITY_GROUPS_database
  "asset_holdings.cpp asset_types.cpp backup/work_folder.cpp caller_calls.cpp connection.cpp conversions.cpp copy/base_copy.cpp data_lines.cpp"
  "backup/year_backup.cpp data_root.cpp db_error.cpp dialect.cpp dialect_extra_layout_lock.cpp dialect_extra_maintenance.cpp dialect_extra_notice.cpp dialect_extra_plan.cpp"
  "dialect_extra_backup.cpp dialect_extra_rows.cpp dialect_postgres.cpp dialect_sqlite.cpp late_library.cpp layout_stamp.cpp libpq_calls.cpp maintenance/encryption_status.cpp"
  "dialect_extra_bulk.cpp maintenance/replication.cpp maintenance/report_views.cpp maintenance/year_maintenance.cpp next_number.cpp other_year_write.cpp routines/ledger_vouchers.cpp routines/routine.cpp"
  "renumber.cpp routines/tables_status.cpp same_text.cpp schema.cpp schema_builder.cpp sqlite_calls.cpp sqlite_extras.cpp store/attachment_store.cpp"
  "store/background_value.cpp store/checked_insert.cpp store/code_rewrite.cpp store/column_cells.cpp store/declared_figures.cpp store/declared_query.cpp store/final_use.cpp store/grouped_counts.cpp"
  "store/declared_store.cpp store/kept_sums.cpp store/key_streams.cpp store/keyed_line_sums.cpp store/log_rows.cpp store/logged_write.cpp store/member_collections.cpp store/period_run.cpp"
  "store/query_model.cpp store/register_store.cpp store/typed_value.cpp store/usage_domains.cpp store/usage_registry.cpp system_log.cpp upgrade_repairs.cpp whole_file.cpp"
  "store/replace_rows.cpp store/settings_row.cpp work_progress.cpp year_store.cpp year_upgrade_run.cpp"
)
set(KAVON_UNITY_GROUPS_desk
  "caller_add.cpp caller_log.cpp day_book.cpp day_book_search.cpp day_calendar.cpp desk_forms.cpp telephone_book.cpp telephone_book_screen.cpp"
)
set(KAVON_UNITY_GROUPS_documents
  "cartable/answered_items.cpp cartable/cartable_list_model.cpp cartable/cartable_lists.cpp cartable/cartable_opener.cpp chart/chart_tree.cpp chart/org_chart.cpp item_views/answer_media.cpp"
  "item_views/view_parts.cpp kinds/document_kinds.cpp log/action_log.cpp numbering/document_numbering.cpp posts/post_store.cpp posts/recipient_picker.cpp posts/recipient_picker_rules.cpp posts/recipient_rule.cpp"
  "posts/user_posts.cpp referral/document_send.cpp referral/referral_answer.cpp referral/referral_lines_grid.cpp referral/referral_service.cpp screen/document_screen.cpp widgets/choice_grid.cpp"
)
set(KAVON_UNITY_GROUPS_items
  "code_builder.cpp item_form.cpp item_list_layouts.cpp item_page_entry.cpp item_page_search.cpp item_page_sides.cpp item_search.cpp item_store.cpp"
  "item_values.cpp items_forms.cpp items_usage.cpp warehouse_form.cpp warehouse_store.cpp"
)
set(KAVON_UNITY_GROUPS_kit
  "attach/desktop_editor.cpp attach/docx_convert.cpp attach/file_grid.cpp attach/folder_import.cpp attach/image_copy.cpp attach/image_panel.cpp attach/image_print.cpp attach/page_set_panel.cpp"
  "attach/zip_parts.cpp book/book_screen.cpp book/listed_source.cpp charts/bar_chart.cpp child_screen.cpp collection/collection_screen.cpp fields/declared_fields.cpp fields/field_builders.cpp"
  "cardex/cardex_screen.cpp fields/field_checks.cpp fields/field_layout.cpp finalise/finalise_dialog.cpp finalise/period_finalise.cpp finalise/period_range_panel.cpp finalise/unfinalise_screen.cpp grid/code_direction.cpp"
  "change/code_change_form.cpp grid/column_groups.cpp grid/data_grid.cpp grid/exchange_grid.cpp grid/grid_fit.cpp grid/grid_positions.cpp grid/grid_print.cpp grid/grid_proxy.cpp"
  "grid/grid_values.cpp grid/line_grid.cpp grid/listed_rows.cpp grid/open_editors.cpp grid/screen_view.cpp grid/value_list.cpp list/date_range_list.cpp list/range_list_screen.cpp"
  "log/company_log.cpp log/log_print.cpp log/log_screen.cpp media/voice.cpp opener.cpp owners/owner_hooks.cpp plugins.cpp print/printer_choice.cpp"
  "record/declared_rules.cpp record/record_machine.cpp record/record_navigator.cpp record/record_screen.cpp record/record_screen_layout.cpp record/record_screen_list.cpp record/table_record_source.cpp record/written_mark.cpp"
  "report/computed_report.cpp report/report_computed_rows.cpp report/report_frame.cpp report/report_memory_rows.cpp report/report_screen.cpp report/report_sheet_pages.cpp report/report_sheets.cpp report/report_shown_rows.cpp"
  "report/report_print.cpp report/report_side_worker.cpp report/report_totals.cpp report/report_totals_bar.cpp report/report_totals_beside.cpp search/filter_builders.cpp search/search_panel.cpp settings/settings_page.cpp"
  "session.cpp shell_hooks.cpp view/shown_view.cpp widgets/barcode_view.cpp widgets/boxes.cpp widgets/log_filter_bar.cpp widgets/page_set_view.cpp widgets/sign_pad.cpp"
  "widgets/table_combo.cpp work/long_login.cpp work/long_task.cpp"
)
set(KAVON_UNITY_GROUPS_masterdata
  "lists/base_list_field.cpp lists/base_list_reader.cpp lists/base_tree_form.cpp lists/launcher_tree.cpp lists/list_definitions.cpp lists/list_editor.cpp lists/list_editor_model.cpp lists/list_form.cpp"
  "lists/list_repository.cpp lists/list_source.cpp lists/report_favourites.cpp lists/report_launcher_form.cpp masterdata_forms.cpp"
)
set(KAVON_UNITY_GROUPS_parties
  "code_keys.cpp parties_forms.cpp parties_usage.cpp party_settings.cpp party_settings_form.cpp person_card_pages.cpp person_code_change.cpp person_collections.cpp"
  "person_contacts.cpp person_declaration.cpp person_exchange.cpp person_exchange_forms.cpp person_form.cpp person_goods.cpp person_lists.cpp person_lookups.cpp"
  "person_maintenance.cpp person_register.cpp person_renaming.cpp person_search.cpp person_search_tab.cpp phone_tools.cpp"
)
set(KAVON_UNITY_GROUPS_secretariat
  "admin/action_log_form.cpp admin/action_log_print.cpp admin/action_texts.cpp admin/automation_trees.cpp admin/correspondents.cpp admin/receipt_list.cpp admin/receipt_list_form.cpp admin/receipt_list_print.cpp"
  "admin/sanad_move.cpp admin/sanad_move_form.cpp admin/unfinal_form.cpp admin/work_file_form.cpp admin/work_file_print.cpp admin/work_file_register.cpp book_print/book_print.cpp book_print/book_tables.cpp"
  "book_print/cardex_rows.cpp book_print/cardex_tables.cpp book_print/secretariat_book_tables.cpp books/letter_books.cpp cardex/automation_cardex.cpp cardex/cardex_letters.cpp cardex/secretariat_cardex.cpp cartable/cartable_views.cpp"
  "book_print/secretariat_cardex_tables.cpp books/secretariat_books.cpp cartable/messages/message_send.cpp cartable/messages/messager_form.cpp cartable/notebook/cartable_settings_page.cpp cartable/notebook/cartable_settings_rules.cpp cartable/notebook/notebook_page.cpp cartable/notebook/notebook_rules.cpp"
  "cartable/notebook/phone_book_page.cpp cartable/payam_form.cpp cartable/personal_files/personal_files.cpp cartable/personal_files/personal_files_page.cpp cartable/requests/goods_request_page.cpp cartable/requests/goods_requests.cpp cartable/requests/request_registers.cpp cartable/requests/request_sheet.cpp"
  "cartable/requests/personal_requests.cpp cartable/requests/request_sender.cpp chart/chart_form.cpp exceptions/exception_list_form.cpp exceptions/exception_lists.cpp exceptions/exception_prints.cpp exchange/exchange_forms.cpp exchange/letter_exchange.cpp"
  "festival_entries/festival_entries.cpp festival_entries/festival_entry_form.cpp festival_entries/festival_entry_print.cpp finalise/period_finalise.cpp item_views/archive_view.cpp item_views/drafted_body.cpp item_views/fax_files_panel.cpp item_views/fax_header.cpp"
  "item_views/fax_email_views.cpp item_views/item_view_decls.cpp item_views/letter_views.cpp item_views/message_view.cpp item_views/pay_slip.cpp item_views/pay_slip_view.cpp item_views/workflow_view_files.cpp item_views/workflow_views.cpp"
  "letters/letter_attachments.cpp letters/letter_remove.cpp letters/letter_save.cpp letters/letter_search.cpp letters/letter_store.cpp letters_ui/letter_form.cpp letters_ui/letter_form_find.cpp letters_ui/letter_form_links.cpp"
  "letters_ui/letter_form_notice.cpp letters_ui/letter_form_search.cpp letters_ui/letter_pages.cpp letters_ui/letter_pick_lists.cpp letters_ui/letter_print.cpp letters_ui/letter_variant.cpp misc_docs/misc_docs_form.cpp misc_docs/misc_docs_print.cpp"
  "misc_docs/misc_docs_register.cpp notices/letter_notices.cpp notices/notice_form.cpp posts/posts_form.cpp registers/automation_registers.cpp registers/register_books.cpp reports/letter_statistics.cpp reports/report_tree.cpp"
  "reports/statistics_print.cpp reports/statistics_screen.cpp secretariat_forms.cpp secretariat_usage.cpp settings/automation_settings.cpp workflow/drafted_body_tab.cpp workflow/fax_files_rows.cpp workflow/fax_files_tab.cpp"
  "settings/automation_setup_form.cpp workflow/report_handover.cpp workflow/report_send.cpp workflow/report_send_screen.cpp workflow/sender_files.cpp workflow/sender_form.cpp workflow/sender_form_files.cpp workflow/sender_form_refer.cpp"
  "workflow/sender_form_search.cpp workflow/sender_kinds.cpp workflow/sender_media.cpp workflow/sender_pages.cpp workflow/sender_parts.cpp workflow/sender_print.cpp workflow/sender_store.cpp workflow/sender_store_save.cpp"
  "workflow/sender_store_search.cpp workflow/sender_variant.cpp"
)
set(KAVON_UNITY_GROUPS_sending
  "curl_calls.cpp fax_form.cpp fax_send.cpp mail_form_log.cpp mail_log.cpp mail_message.cpp mail_send.cpp mail_settings.cpp"
  "mail_form.cpp mail_smtp.cpp recipient_grid.cpp recipient_list.cpp sending_forms.cpp sending_log.cpp sending_log_tab.cpp sending_screen.cpp"
  "sending_setup.cpp serial_line.cpp sms_form.cpp sms_modem.cpp sms_pdu.cpp sms_send.cpp sms_web.cpp"
)
set(KAVON_UNITY_GROUPS_services
  "data/decimal.cpp data/document_history.cpp data/help_store.cpp data/month_layout.cpp data/persian_date.cpp data/persian_date_edit.cpp data/persian_order.cpp data/pick_lists.cpp"
  "data/sale_pricing.cpp data/text_helpers.cpp files/code_page.cpp files/file_dialogs.cpp files/file_set.cpp files/path_utils.cpp files/recordset_xml.cpp files/safe_name.cpp"
  "files/safe_open.cpp files/table_recordset.cpp freed_memory.cpp login_state.cpp notice/notice_service.cpp reports/code39.cpp reports/designer_report.cpp reports/font_policy.cpp"
  "reports/image_pages.cpp reports/layout_editor.cpp reports/layout_file.cpp reports/namodar.cpp reports/number_format.cpp reports/page_painter.cpp reports/page_settings.cpp reports/print_form.cpp"
  "reports/print_registry.cpp reports/printer_driver_form.cpp reports/register_layout.cpp reports/report_document.cpp reports/report_export.cpp reports/report_layout.cpp reports/report_rows.cpp reports/report_title.cpp"
  "reports/report_windows.cpp reports/saved_report.cpp reports/tiff_file.cpp scan/scanner.cpp ui/activation_dialog.cpp ui/beep.cpp ui/busy.cpp ui/error_report.cpp"
  "ui/escape.cpp ui/form_geometry.cpp ui/form_host.cpp ui/form_zoom.cpp ui/grid_layout.cpp ui/key_filters.cpp ui/look.cpp ui/message_forms.cpp"
  "ui/messages.cpp ui/popup_place.cpp ui/show_form.cpp ui/whole_captions.cpp ui/zoom_rules.cpp"
)
set(KAVON_UNITY_GROUPS_statements
  "statement_declarations.cpp statement_merged.cpp statements_forms.cpp"
  "statement_frame.cpp statement_prints.cpp statement_sources.cpp"
)
set(KAVON_UNITY_GROUPS_viewers
  "dashboard/dashboard_figures.cpp dashboard/dashboard_rules.cpp dashboard/treasury_reads.cpp frame/viewer_rules.cpp frame/viewer_window.cpp ledger/contract_picker.cpp ledger/voucher_store.cpp"
  "dashboard/dashboard_window.cpp stock/stock_records.cpp stock/stock_rules.cpp trade/purchase_viewer.cpp trade/trade_lines.cpp trade/trade_panel.cpp trade/trade_store.cpp treasury/treasury_panel.cpp"
  "ledger/voucher_rules.cpp ledger/voucher_viewer.cpp trade/sale_viewer.cpp treasury/treasury_records.cpp treasury/treasury_viewers.cpp viewers_forms.cpp"
)
set(KAVON_UNITY_GROUPS_tests_support
  "book_steps.cpp company_database.cpp company_log_checks.cpp contract_report_years.cpp dialogue_recorder.cpp fixture_rows.cpp gui_test.cpp many_stations.cpp"
  "pdf_text.cpp report_choices.cpp second_station.cpp tables_fixture.cpp test_database.cpp usage_places.cpp"
)
set(KAVON_UNITY_GROUPS_bench
  "bench_action_log.cpp bench_archive.cpp bench_asset_admin.cpp bench_asset_finalise.cpp bench_automation_registers.cpp bench_base_copy.cpp bench_base_lists.cpp"
  "bench_asset_books.cpp bench_centres.cpp bench_cold_start.cpp bench_contract_analyses.cpp bench_contract_carry.cpp bench_contract_collections.cpp bench_contract_party_reports.cpp"
  "bench_asset_card.cpp bench_contract_reports.cpp bench_dashboard.cpp bench_data_layer.cpp bench_document_race.cpp bench_docx_convert.cpp bench_fax_register.cpp bench_film_book.cpp"
  "bench_asset_reports.cpp bench_contract_reports2.cpp bench_film_contracts.cpp bench_grid_export.cpp bench_items.cpp bench_layout_check.cpp bench_letter_books.cpp bench_mail.cpp"
  "bench_book_layouts.cpp bench_grid_proxy.cpp bench_item_answer.cpp bench_misc_docs.cpp bench_person_prints.cpp bench_recipient_list.cpp bench_recordset_xml.cpp bench_report_pdf.cpp"
  "bench_cardex.cpp bench_list_stall.cpp bench_secretariat_books.cpp bench_sender.cpp bench_sms.cpp bench_trees.cpp bench_year_backup.cpp"
  "bench_cartable.cpp bench_long_work.cpp"
  "bench_contract_finalise.cpp bench_item_drafted.cpp"
  "bench_contracts.cpp bench_secretariat_settings.cpp"
  "bench_depreciation.cpp bench_secretariat_letters.cpp"
  "bench_festival_entries.cpp bench_store.cpp"
  "bench_film_registers.cpp bench_tiff_pages.cpp"
)
set(KAVON_UNITY_GROUPS_tests_access
  "tst_outside_secret.cpp tst_rights_catalogue.cpp tst_user_repository.cpp"
)
set(KAVON_UNITY_GROUPS_tests_admin
  "tst_admin_companies.cpp tst_admin_log.cpp tst_admin_rights_ticks.cpp tst_admin_users.cpp tst_backup_form.cpp tst_base_copy_form.cpp tst_declared_screens.cpp"
  "tst_session.cpp tst_update_database.cpp"
)
set(KAVON_UNITY_GROUPS_tests_app
  "tst_after_login.cpp tst_asset_reports_print.cpp tst_attachment_race.cpp tst_book_layouts.cpp tst_contact_lists.cpp tst_dialogs_file_pickers.cpp tst_gridtools.cpp tst_help_system.cpp"
  "tst_letter_statistics_print.cpp tst_login.cpp tst_mainwindow_background.cpp tst_mainwindow_shell.cpp tst_mainwindow_toolbar.cpp tst_menus.cpp tst_misc_docs_screen.cpp tst_party_menus.cpp"
  "tst_print_dispatch.cpp tst_registers_one_door.cpp tst_screen_plugins.cpp tst_secretariat_books_print.cpp tst_sender_print_dispatch.cpp tst_timers.cpp tst_whole_files.cpp tst_untouched_save.cpp"
  "tst_printing.cpp tst_screens_at_laptop_size.cpp tst_period_spans.cpp tst_closed_mid_edit.cpp"
)
set(KAVON_UNITY_GROUPS_tests_assets
  "tst_account_depreciation.cpp tst_account_depreciation_screen.cpp tst_asset_accounts.cpp tst_asset_admin_forms.cpp tst_asset_card.cpp tst_asset_carry.cpp tst_asset_exchange.cpp tst_asset_finalise.cpp"
  "tst_asset_book.cpp tst_asset_label_change.cpp tst_asset_log.cpp tst_asset_report_rows.cpp tst_asset_setup.cpp tst_depreciation_run.cpp"
  "tst_asset_book_layouts.cpp tst_asset_report_screens.cpp tst_production_records.cpp"
  "tst_asset_card_form.cpp tst_repair_records.cpp tst_asset_card_code_refused.cpp"
  "tst_asset_report_tree.cpp tst_voucher_lines.cpp"
  "tst_depreciation_book.cpp tst_voucher_posting.cpp"
)
set(KAVON_UNITY_GROUPS_tests_centres
)
set(KAVON_UNITY_GROUPS_tests_contracts
  "tst_contract_analysis_reports.cpp tst_contract_book.cpp tst_contract_carry.cpp tst_contract_collection_screen.cpp tst_contract_finalise.cpp tst_contract_finalise_dialogs.cpp tst_contract_form.cpp tst_contract_line_math.cpp"
  "tst_contract_collections.cpp tst_contract_log.cpp tst_contract_party_reports.cpp tst_contract_register.cpp tst_contract_report_tree.cpp tst_contract_sale_reports.cpp tst_contract_schedule_reports.cpp tst_contract_setup_form.cpp"
  "tst_contract_status_report.cpp tst_film_contract_form.cpp tst_film_contract_register.cpp tst_film_money_reports.cpp"
  "tst_contract_status_screens.cpp tst_film_register_screens.cpp"
  "tst_film_book.cpp tst_film_registers.cpp"
)
set(KAVON_UNITY_GROUPS_tests_database
  "tst_admin_backup_runs.cpp tst_along_order_pages.cpp tst_asset_holdings.cpp tst_base_copy.cpp tst_binary_write.cpp tst_bulk_insert.cpp tst_checked_insert.cpp tst_column_cells.cpp"
  "tst_connection.cpp tst_contains_search.cpp tst_deadlock_retry.cpp tst_declared_values.cpp tst_flag_indexes.cpp tst_grouped_sums.cpp tst_kept_statements.cpp tst_keyed_line_sums.cpp"
  "tst_keyed_pages.cpp tst_late_library.cpp tst_layout_stamp.cpp tst_next_number.cpp tst_notifications.cpp tst_other_year_write.cpp tst_period_run.cpp tst_planner_statistics.cpp"
  "tst_register_store.cpp tst_renumber.cpp tst_routines_companies_users.cpp tst_schema_admin.cpp tst_schema_builder.cpp tst_schema_declarations.cpp tst_statement_cancel.cpp"
  "tst_replace_rows.cpp tst_settings_row.cpp tst_store.cpp tst_store_lines.cpp tst_streamed_sums.cpp tst_typed_serial.cpp tst_typed_value_store.cpp tst_upgrade_repairs.cpp"
  "tst_second_process.cpp tst_usage_first_use.cpp tst_usage_owned_tables.cpp tst_usage_owners.cpp tst_usage_quotes.cpp tst_whole_file_sync.cpp tst_year_backup.cpp"
  "tst_schema_upgrade.cpp tst_year_maintenance.cpp"
)
set(KAVON_UNITY_GROUPS_tests_desk
  "tst_caller_import_tool.cpp tst_caller_log.cpp tst_day_book.cpp tst_day_book_screen.cpp tst_day_book_search.cpp tst_telephone_book.cpp"
)
set(KAVON_UNITY_GROUPS_tests_documents
  "tst_cartable_lists.cpp tst_document_kinds.cpp tst_document_numbering.cpp tst_document_screen.cpp tst_item_answer_media.cpp"
  "tst_fax_refer.cpp tst_post_store.cpp tst_sibling_viewer.cpp tst_user_posts.cpp"
  "tst_item_answer.cpp tst_item_answer_files.cpp"
)
set(KAVON_UNITY_GROUPS_tests_items
  "tst_item_form.cpp tst_item_lists.cpp tst_item_store.cpp"
)
set(KAVON_UNITY_GROUPS_tests_kit
  "tst_cardex_screen.cpp tst_checked_import.cpp tst_data_grid.cpp tst_declared_screen.cpp tst_desktop_editor.cpp tst_docx_convert.cpp tst_field_layout.cpp tst_file_grid.cpp"
  "tst_field_kinds.cpp tst_file_grid_ticks.cpp tst_log_screen.cpp tst_long_task.cpp tst_memory_rows.cpp tst_open_editors.cpp tst_opener.cpp tst_opener_finish.cpp"
  "tst_page_set_check.cpp tst_paged_grid.cpp tst_period_finalise.cpp tst_record_navigator.cpp tst_record_result_list.cpp tst_record_screen.cpp tst_report_frame.cpp tst_report_sheets.cpp"
  "tst_page_set_reading.cpp tst_search_panel.cpp tst_search_read_choices.cpp tst_settings_page.cpp tst_shown_view.cpp tst_sign_pad.cpp tst_tiff_reading.cpp tst_voice_recorder.cpp"
  "tst_widgets.cpp tst_written_mark.cpp tst_zoomed_screens.cpp tst_shown_whole.cpp"
)
set(KAVON_UNITY_GROUPS_tests_masterdata
)
set(KAVON_UNITY_GROUPS_tests_parties
  "tst_attachments.cpp tst_person_collections.cpp tst_person_exchange.cpp tst_person_lists.cpp tst_person_prints.cpp tst_person_renaming.cpp tst_person_store.cpp tst_person_search_and_files.cpp"
)
set(KAVON_UNITY_GROUPS_tests_secretariat
  "tst_action_log.cpp tst_archive_files.cpp tst_archive_form.cpp tst_archive_pages.cpp tst_archive_print.cpp tst_archive_search.cpp tst_archive_store.cpp tst_automation_cardex.cpp"
  "tst_archive_refer.cpp tst_automation_registers_screens.cpp tst_automation_setup.cpp tst_automation_trees.cpp tst_correspondents.cpp tst_document_move.cpp tst_drafted_body_tab.cpp"
  "tst_automation_registers.cpp tst_automation_trees_action_texts.cpp tst_cartable_opener.cpp tst_fax_files.cpp tst_fax_files_tab.cpp tst_faxmail_store.cpp tst_festival_entries.cpp tst_item_drafted.cpp"
  "tst_automation_screens.cpp tst_faxmail_store_search.cpp tst_festival_entry_screen.cpp tst_item_message_view.cpp tst_item_pay_slip.cpp tst_item_view.cpp tst_item_view_cartable.cpp tst_letter_attachments.cpp"
  "tst_cartable_screen.cpp tst_faxmail_form.cpp tst_item_workflow.cpp tst_letter_books.cpp tst_letter_editions.cpp tst_letter_finalise.cpp tst_letter_page_print.cpp"
  "tst_fax_refer_screen.cpp tst_letter_register.cpp tst_letter_result_groups.cpp tst_letter_screen_statements.cpp tst_letter_sec_files.cpp"
  "tst_goods_requests.cpp tst_letter_sec_pages.cpp tst_letter_views.cpp"
  "tst_item_archive.cpp tst_letter_sec_save.cpp tst_letter_typed_values.cpp tst_misc_docs.cpp tst_notebook_pages.cpp tst_period_ops.cpp tst_personal_files.cpp"
  "tst_item_fax_email.cpp tst_letter_sec_search.cpp tst_receipt_lists.cpp tst_requests_rules.cpp tst_screen_plans.cpp"
  "tst_letter_screen.cpp tst_receipt_exception_lists.cpp tst_secretariat_move.cpp tst_secretariat_reports.cpp tst_sender_parts.cpp tst_sender_parts_media.cpp tst_sender_print.cpp"
  "tst_notebook.cpp tst_secretariat_books.cpp tst_secretariat_log.cpp tst_sender_store_layout.cpp tst_sender_store_rows.cpp tst_sender_store_search.cpp tst_work_files.cpp"
  "tst_notices.cpp tst_secretariat_cardex.cpp tst_sender_print_screen.cpp"
  "tst_requests.cpp tst_secretariat_period.cpp"
  "tst_document_lock_order.cpp tst_letter_exchange.cpp tst_letter_sec_numbering.cpp"
  "tst_letter_use_check.cpp tst_messager.cpp tst_report_send.cpp tst_sender_store.cpp"
  "tst_letter_search.cpp tst_letter_sec_save_screen.cpp tst_referral_stations.cpp"
  "tst_letter_statistics.cpp tst_secretariat_correspondents.cpp"
)
set(KAVON_UNITY_GROUPS_tests_sending
  "tst_fax_send.cpp tst_mail_form.cpp tst_mail_message.cpp tst_sms_file.cpp tst_sms_form.cpp tst_sms_modem.cpp tst_sms_web.cpp"
)
set(KAVON_UNITY_GROUPS_tests_services
  "tst_data_decimal.cpp tst_data_document_history.cpp tst_data_lost_connection.cpp tst_data_month_layout.cpp tst_data_persian_date.cpp tst_data_pick_lists.cpp tst_data_sale_pricing.cpp tst_data_server_reads.cpp"
  "tst_data_text_helpers.cpp tst_files_file_set.cpp tst_files_paths.cpp tst_files_recordset_xml.cpp tst_report_engine.cpp tst_report_page_settings.cpp tst_report_rows.cpp tst_report_tiff_image.cpp"
  "tst_report_titles.cpp tst_report_windows.cpp tst_scan_sane.cpp tst_ui_error_report.cpp tst_ui_key_filters.cpp tst_ui_messages.cpp tst_ui_show_form.cpp tst_files_exchange_sets.cpp"
)
set(KAVON_UNITY_GROUPS_tests_statements
  "tst_statement_letter_plans.cpp tst_statement_screen.cpp tst_statement_sources.cpp"
)
set(KAVON_UNITY_GROUPS_tests_viewers
  "tst_contract_picker.cpp tst_dashboard.cpp tst_proforma_viewer.cpp tst_purchase_request.cpp tst_purchase_viewer.cpp tst_sale_viewer.cpp tst_stock_viewers.cpp tst_trade_answers.cpp"
  "tst_trade_lines.cpp tst_treasury_viewers.cpp tst_viewer_declarations.cpp tst_viewer_frame.cpp tst_viewer_kinds.cpp"
)
