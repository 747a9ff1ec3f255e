/* Machine-dependent JNI types for Windows, 32-bit and 64-bit.
 *
 * The JDK on the build machine ships only the Linux variant of this header.
 * On 32-bit Windows every JNI entry point uses the stdcall convention; x64
 * has one calling convention, so there the attribute changes nothing. jint
 * is a 32-bit long on both widths, as the VM's own headers define it. */
#ifndef _JAVASOFT_JNI_MD_H_
#define _JAVASOFT_JNI_MD_H_

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
