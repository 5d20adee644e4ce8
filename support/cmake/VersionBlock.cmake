# xeb_version_block(<target>
#     [COMPANY <text>] [PRODUCT <text>] [PRODUCT_VERSION_TEXT <text>]
#     [FILE_VERSION <a.b.c.d>] [PRODUCT_VERSION <a.b.c.d>]
#     [PRERELEASE] [SPECIAL_BUILD <text>] [PRIVATE_BUILD <text>] [DESCRIPTION <text>])
#
# Gives the program <target> its version block: a generated source puts the block's text
# into the ELF section ".vexal_version", where the support library reads it back.
# Defaults: "Vexal Ltd.", "Xeb", the project's version, no pre-release flag.
set(XEB_VERSION_BLOCK_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionBlock.cpp.in CACHE INTERNAL "")

function(xeb_version_block target)
  cmake_parse_arguments(ARG "PRERELEASE"
    "COMPANY;PRODUCT;PRODUCT_VERSION_TEXT;FILE_VERSION;PRODUCT_VERSION;SPECIAL_BUILD;PRIVATE_BUILD;DESCRIPTION"
    "" ${ARGN})
  set(_v "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  if(NOT PROJECT_VERSION_MINOR)
    set(_v "${PROJECT_VERSION_MAJOR}.0.0.0")
  endif()
  if(NOT ARG_COMPANY)
    set(ARG_COMPANY "Vexal Ltd.")
  endif()
  if(NOT ARG_PRODUCT)
    set(ARG_PRODUCT "Xeb")
  endif()
  if(NOT ARG_FILE_VERSION)
    set(ARG_FILE_VERSION "${_v}")
  endif()
  if(NOT ARG_PRODUCT_VERSION)
    set(ARG_PRODUCT_VERSION "${_v}")
  endif()
  if(NOT ARG_PRODUCT_VERSION_TEXT)
    set(ARG_PRODUCT_VERSION_TEXT "${ARG_PRODUCT_VERSION}")
  endif()
  # The mask always names the pre-release flag; the flags carry it only when asked.
  set(XEB_VB_FLAGS_MASK "0x3F")
  if(ARG_PRERELEASE)
    set(XEB_VB_FLAGS "0x2")
  else()
    set(XEB_VB_FLAGS "0x0")
  endif()
  set(XEB_VB_TEXT "VEXAL-VERSIONINFO 1\n[Fixed]\nFileVersion=${ARG_FILE_VERSION}\nProductVersion=${ARG_PRODUCT_VERSION}\nFileFlagsMask=${XEB_VB_FLAGS_MASK}\nFileFlags=${XEB_VB_FLAGS}\n[Strings]\nCompanyName=${ARG_COMPANY}\nProductName=${ARG_PRODUCT}\nProductVersion=${ARG_PRODUCT_VERSION_TEXT}\nFileVersion=${ARG_FILE_VERSION}\nFileDescription=${ARG_DESCRIPTION}\nSpecialBuild=${ARG_SPECIAL_BUILD}\nPrivateBuild=${ARG_PRIVATE_BUILD}\n")
  string(REPLACE "\\" "\\\\" XEB_VB_TEXT "${XEB_VB_TEXT}")
  string(REPLACE "\"" "\\\"" XEB_VB_TEXT "${XEB_VB_TEXT}")
  string(REPLACE "\n" "\\n" XEB_VB_TEXT "${XEB_VB_TEXT}")
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp)
  configure_file(${XEB_VERSION_BLOCK_TEMPLATE} ${_out} @ONLY)
  target_sources(${target} PRIVATE ${_out})
endfunction()
