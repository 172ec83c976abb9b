/*
 * Builds a bench scene with four glasses of liquid, lets it run for a while with the camera off,
 * then measures what a frame costs with antialiasing at 4 and at 0. It checks no expectations: the
 * result is the printed wall and processor times. Each glass is an outer shell around a slightly
 * smaller cylinder that carries the liquid.
 */
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/assets/Resources.h"
#include "platform/render/components/Light.h"
#include "platform/render/materials/Material.h"
#include "support/DrawingTest.h"
#include <chrono>
using namespace Kelvo;
struct ZLab : Testing::DrawingTest { ZLab():DrawingTest(1280,720){} };
TEST_F(ZLab, Lab) {
  RegisterRenderTypes();
  using P=PrimitiveType;
  AddCamera({0,1.25f,-0.62f},{0,1.0f,0.1f}).FieldOfView=50;
  AddSun({0.5f,-1,0.45f}).GetComponent<Light>()->Intensity=0.7f;
  auto& l=GameObject::Create().AddComponent<Light>(); l.GetTransform().SetPosition({-1,2.3f,0}); l.Intensity=0.3f; l.Range=5;
  AddShape(P::Plane,{},Vector3::One,{0.55f,0.57f,0.6f});
  AddShape(P::Cube,{0,1.5f,1.2f},{8,3,0.1f},{0.8f,0.84f,0.86f});
  AddShape(P::Cube,{0,0.88f,0.1f},{2,0.04f,0.8f},{0.85f,0.85f,0.83f}).GetComponent<Renderer>()->GetMaterial().SetFloat("_Roughness",0.35f);
  auto& m=AddShape(P::Sphere,{0.42f,0.96f,0.1f},Vector3::One*0.12f,{0.85f,0.85f,0.88f}).GetComponent<Renderer>()->GetMaterial(); m.SetFloat("_Metallic",1); m.SetFloat("_Roughness",0.2f);
  AddShape(P::Cube,{-0.45f,0.95f,0.2f},{0.15f,0.1f,0.12f},{0.15f,0.4f,0.75f});
  const char* fx[]={"Impacts/FlamingPrefab","WhiteSmoke",nullptr,"Impacts/BlackSmoke"};
  for(int i=0;i<4;i++){
    // The glasses stand 0.16 apart, at x -0.24, -0.08, 0.08 and 0.24; the third is raised because
    // it is tilted by 35 degrees below.
    auto& g=AddShape(P::Cylinder,{-0.24f+0.16f*i,i==2?1.0f:0.971f,0},{0.1f,0.07f,0.1f},{0.85f,0.93f,1,0.1f});
    auto& gm=g.GetComponent<Renderer>()->GetMaterial(); gm.SetFloat("_Roughness",0.08f); auto st=gm.GetState(); st.Cull=CullMode::Off; gm.SetState(st);
    auto& c=AddShape(P::Cylinder,g.GetTransform().GetPosition(),{0.093f,0.067f,0.093f},Color::White);
    if(i==2){g.GetTransform().SetEulerAngles({0,0,35});c.GetTransform().SetEulerAngles({0,0,35});}
    auto& q=c.AddComponent<LiquidRenderer>();
    if(i==0)q.Layers={{.Amount=0.6f,.Tint={0.1f,0.5f,0.95f,0.5f}}};
    // The amounts add up to 0.7, as much as the single layer of the last glass.
    if(i==1)q.Layers={{.Amount=0.15f,.Murkiness=1,.MurkColor={0.9f,0.85f,0.7f},.MurkScale=0.5f},{.Amount=0.3f,.Tint={0.8f,0.1f,0.4f,0.6f}},{.Amount=0.25f,.Tint={1,0.85f,0.2f,0.6f}}};
    if(i==2)q.Layers={{.Amount=0.5f,.Tint={0.1f,0.75f,0.4f,0.6f}}};
    if(i==3){q.Layers={{.Amount=0.7f,.Tint={0.95f,0.5f,0.1f,0.6f},.BubblesOpacity=1}};q.Bubbles={25,1,4,20,1,20,1};}
    q.Turbulence1=0.05f;q.Turbulence2=0.02f;q.Speed=q.Frequency=0.1f;q.UpdateLayers(true);
    // The effect starts at the liquid's surface, so the layers are set first; the tilted glass has
    // a null entry and gets none.
    if(fx[i])Resources::Load<GameObject>(fx[i])->Instantiate().GetTransform().SetPosition(c.GetTransform().GetPosition().WithY(q.GetSurfaceHeight()));
  }
  Camera::GetMain()->SetEnabled(false); RunSeconds(2); Camera::GetAll(); GameObject::Find("Camera")->GetComponent<Camera>()->SetEnabled(true);
  for(int aa:{4,0}){ QualitySettings::Current().AntiAliasing=aa; Draw();
   // The first draw after the switch stays outside the measurement.
   auto t=std::chrono::steady_clock::now(); auto c0=clock(); for(int i=0;i<10;i++){RunFrames();GetWindow().Present();} Draw();
   // Ten loop frames and the closing draw make the divisor 11. With a million clock ticks a
   // second, 55000 ticks print as 5 ms.
   printf("aa %d: %f ms wall, %f ms cpu\n",aa,std::chrono::duration<double>(std::chrono::steady_clock::now()-t).count()*1000/11,(clock()-c0)/11000.0);}
}
