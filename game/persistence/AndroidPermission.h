#pragma once
// The runtime permissions that can be asked for, in their fixed order.
#include <cstdint>
#include <string>

namespace Varnholt::Strideon::Resources::Scripts {

enum class AndroidPermission : int32_t {
  ACCESS_COARSE_LOCATION, ACCESS_FINE_LOCATION, ADD_VOICEMAIL, BODY_SENSORS, CALL_PHONE, CAMERA,
  GET_ACCOUNTS, PROCESS_OUTGOING_CALLS, READ_CALENDAR, READ_CALL_LOG, READ_CONTACTS, READ_EXTERNAL_STORAGE,
  READ_PHONE_STATE, READ_SMS, RECEIVE_MMS, RECEIVE_SMS, RECEIVE_WAP_PUSH, RECORD_AUDIO, SEND_SMS, USE_SIP,
  WRITE_CALENDAR, WRITE_CALL_LOG, WRITE_CONTACTS, WRITE_EXTERNAL_STORAGE,
};

// "android.permission." and the enumerator's name; empty for a value outside the list.
std::string PermissionName(AndroidPermission permission);

}  // namespace Varnholt::Strideon::Resources::Scripts
