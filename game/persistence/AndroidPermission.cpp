/*
 * Turns a permission's enumerator into its full Android permission string, using the enumerator's
 * value as the index into a table of names.
 */
#include "game/persistence/AndroidPermission.h"

namespace Varnholt::Strideon::Resources::Scripts {

std::string PermissionName(AndroidPermission permission) {
  // The order must match the enumerators', since the value is the index: CAMERA is 5 and picks the
  // sixth name.
  static const char* const kNames[] = {
      "ACCESS_COARSE_LOCATION", "ACCESS_FINE_LOCATION", "ADD_VOICEMAIL", "BODY_SENSORS", "CALL_PHONE", "CAMERA",
      "GET_ACCOUNTS", "PROCESS_OUTGOING_CALLS", "READ_CALENDAR", "READ_CALL_LOG", "READ_CONTACTS",
      "READ_EXTERNAL_STORAGE", "READ_PHONE_STATE", "READ_SMS", "RECEIVE_MMS", "RECEIVE_SMS", "RECEIVE_WAP_PUSH",
      "RECORD_AUDIO", "SEND_SMS", "USE_SIP", "WRITE_CALENDAR", "WRITE_CALL_LOG", "WRITE_CONTACTS",
      "WRITE_EXTERNAL_STORAGE"};
  const auto i = static_cast<int32_t>(permission);
  if (i < 0 || i >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) return {};
  return std::string("android.permission.") + kNames[i];
}

}  // namespace Varnholt::Strideon::Resources::Scripts
